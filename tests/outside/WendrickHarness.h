// Wendrick.dll as the program meets it: loaded by name from beside the test program, its
// table filled by "InitTable", tasks driven through the entries and polled to their end.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>

#include "outside/wendrick/DownloadEngineApi.h"

namespace wendrick_test {

using namespace ludorax::wendrick;

struct LoadedEngine {
  HMODULE module = nullptr;
  DownloadEngineTable table{};
  InitFn init = nullptr;
  SetSpeedLimitFn setSpeedLimit = nullptr;
  CreateTaskFn createTask = nullptr;
  CloseTaskFn closeTask = nullptr;
  DeleteTaskFn deleteTask = nullptr;
  StartTaskFn startTask = nullptr;
  QueryTaskFn queryTask = nullptr;
};

// The one engine of the process, loaded on first use (and never unloaded, as in the
// program); null when the DLL or its export is missing.
const LoadedEngine* Engine();

// A create block as the program fills it.
DownloadEngineTaskParams MakeParams(const std::wstring& url, const std::wstring& folder, const std::wstring& name);

// Creates and starts a task; 0 when either fails.
DownloadEngineTask StartDownload(const std::wstring& url, const std::wstring& folder, const std::wstring& name);

struct Progress {
  DownloadEngineTaskInfo last{};  // the latest status the engine reported
  int reports = 0;                // queries that returned TRUE
  bool sawRunningWithTotal = false;
  bool timedOut = false;
};

// Polls the task every few milliseconds until it reports state 1, 2 or 4, `until` says
// so, or `timeoutMs` passes (then `timedOut`).
Progress Poll(DownloadEngineTask task, DWORD timeoutMs,
              const std::function<bool(const DownloadEngineTaskInfo&)>& until = {});

// Sets the engine's time-outs ("connect,receive,stall") for tasks created in the scope.
class ScopedTimeouts {
 public:
  explicit ScopedTimeouts(const wchar_t* value);
  ~ScopedTimeouts();
  ScopedTimeouts(const ScopedTimeouts&) = delete;
  ScopedTimeouts& operator=(const ScopedTimeouts&) = delete;
};

// True when the file holds exactly the generated body of that seed and size.
bool HoldsGeneratedBody(const std::wstring& path, uint32_t seed, uint64_t size);
// The size of a file, 0 when it is missing.
uint64_t FileSize(const std::wstring& path);

}  // namespace wendrick_test
