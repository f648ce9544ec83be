// How download tasks run: the task workflow and the download engine, behind one seam, so
// that the manager's own tests can drive the task states themselves. UI thread.
#pragma once

#include <cstdint>

namespace ludorax {

class CDownloadMgr2;
class CDownloadData;

class DownloadTaskRunner {
 public:
  virtual ~DownloadTaskRunner() = default;
  // Starts the task's workflow under the task's handle (the manager has reset the percent
  // and cancelled a workflow still running).
  virtual void StartTaskWorkFlow(CDownloadMgr2& manager, CDownloadData& task, bool targetPresent) = 0;
  // Loads the engine once per process, and starts its poll timer when asked; false when no
  // engine can be had.
  virtual bool EnsureDownloadEngine(bool startPollTimer) = 0;
  virtual void SetSpeedLimit(uint32_t limit) = 0;
};

// The runner of the program: the task workflow over Wendrick.dll.
DownloadTaskRunner& ProgramTaskRunner();

}  // namespace ludorax
