// The workflow of one running download task: it announces the task's states, takes the one
// mobile-game unit for a mobile game, checks the target's folder, skips a target that
// already has the expected MD5, else downloads through the engine and checks the MD5, and
// ends completed or failed. UI thread, except its pool steps.
#pragma once

#include <string>

#include "component/AsyncWorkFlow.h"
#include "component/WaitCounter.h"

namespace ludorax {

class CDownloadMgr2;
class CDownloadData;

// Starts the task's workflow under the task's handle (the manager has reset the percent and
// cancelled the workflow it had). The workflow holds a reference on the task for its life;
// a run waits until an earlier run of the same task has wholly ended.
void StartTaskWorkFlow(CDownloadMgr2& manager, CDownloadData& task, bool targetPresent) noexcept;

// Whether the file has the expected MD5 (case ignored); hashed on a pool thread. False for
// an empty text or path, a missing file or one that cannot be read.
bool VerifyFileMd5(CAsyncWorkFlow* flow, const std::wstring& expected, const std::wstring& path);

// Holds the one mobile-game unit of the process for the workflow of a mobile-game task,
// waiting while another one has it; given back when the workflow ends or is cancelled.
class CTaskMgrDownGuard {
 public:
  explicit CTaskMgrDownGuard(CAsyncWorkFlow* flow);

 private:
  WaitCounterUnit unit_;
};

}  // namespace ludorax
