#include "gamehost/Watchdog.h"

#include <psapi.h>
#include <process.h>

#include "gamehost/GameHostConstants.h"

namespace ludorax {

namespace {

void TrimWorkingSetIfLarge() {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof(counters);
  if (!::GetProcessMemoryInfo(::GetCurrentProcess(), &counters, sizeof(counters))) return;
  if (ShouldTrimWorkingSet(counters.WorkingSetSize, kWorkingSetTrimBytes))
    ::SetProcessWorkingSetSize(::GetCurrentProcess(), SIZE_T(-1), SIZE_T(-1));
}

}  // namespace

unsigned __stdcall WatchdogThread(void* context) {
  auto* state = static_cast<module_manager*>(context);
  while (state->running.load()) {
    if (::WaitForSingleObject(state->stopEvent.Get(), state->watchdogIntervalMs) == WAIT_OBJECT_0) break;
    TrimWorkingSetIfLarge();
    if (!HostWindowsAlive(*state)) ::PostThreadMessageW(state->uiThreadId, WM_QUIT, 0, 0);
  }
  return 0;
}

bool StartWatchdog(module_manager& state, DWORD uiThreadId, DWORD intervalMs) {
  state.uiThreadId = uiThreadId;
  state.watchdogIntervalMs = intervalMs;
  state.running.store(true);
  state.stopEvent.Reset(::CreateEventW(nullptr, FALSE, FALSE, nullptr));
  if (!state.stopEvent) return false;
  const uintptr_t thread = ::_beginthreadex(nullptr, 0, WatchdogThread, &state, 0, nullptr);
  if (!thread) {
    state.stopEvent.Reset();
    return false;
  }
  state.watchdogThread.Reset(reinterpret_cast<HANDLE>(thread));
  return true;
}

void StopWatchdog(module_manager& state) {
  state.running.store(false);
  if (!state.watchdogThread || !state.stopEvent) return;
  ::SetEvent(state.stopEvent.Get());
  ::WaitForSingleObject(state.watchdogThread.Get(), kWatchdogStopWaitMs);
  state.watchdogThread.Reset();
  state.stopEvent.Reset();
}

}  // namespace ludorax
