// The game host's watchdog thread: every 10 s it empties a working set that has reached
// 1 GiB, and ends the UI thread's loop when the main window or the game window is gone.
#pragma once

#include <windows.h>

#include "gamehost/ModuleManager.h"

namespace ludorax {

// Thread procedure; `context` is the module_manager. Returns 0.
unsigned __stdcall WatchdogThread(void* context);

// Creates the stop event and starts the thread, which ends `uiThreadId`'s loop. False when
// either cannot be had.
bool StartWatchdog(module_manager& state, DWORD uiThreadId, DWORD intervalMs);
// Stops the thread: waits for it up to a second and closes both handles.
void StopWatchdog(module_manager& state = g_moduleManager);

// Whether a working set of this size is emptied.
constexpr bool ShouldTrimWorkingSet(SIZE_T workingSetBytes, SIZE_T limitBytes) noexcept {
  return workingSetBytes >= limitBytes;
}

}  // namespace ludorax
