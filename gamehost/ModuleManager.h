// The game host's process-wide state: what the command line said, the game window, and
// the watchdog that ends the program when the main window or the game window is gone.
#pragma once

#include <windows.h>

#include <atomic>

#include "shared/Holders.h"

namespace ludorax {

class module_manager {
 public:
  module_manager() = default;
  virtual ~module_manager() = default;
  module_manager(const module_manager&) = delete;
  module_manager& operator=(const module_manager&) = delete;

  // Launch fields, written by ParseLaunchParams before any other thread starts.
  HWND parentWindow = nullptr;  // `h`: the main window, parent of the game window
  int tabId = 0;                // `tid`: also the channel number and the browser id
  int p = 0;                    // `p`: stored, nothing depends on it
  bool hide = false;            // `hide`: the tab starts in the background

  // Written once on the UI thread; read by the watchdog and the channel's receive thread.
  std::atomic<HWND> gameWindow{nullptr};
  std::atomic<bool> running{true};

  // The watchdog: its thread, the event that stops it, and the UI thread it ends.
  UniqueHandle watchdogThread;
  UniqueHandle stopEvent;
  DWORD uiThreadId = 0;
  DWORD watchdogIntervalMs = 0;  // set by StartWatchdog
};

// The one instance, constructed before the entry runs.
extern module_manager g_moduleManager;

// True while both the main window and the game window are windows.
bool HostWindowsAlive(const module_manager& state);

}  // namespace ludorax
