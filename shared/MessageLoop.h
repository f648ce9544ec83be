// The UI thread's message loop for one window, with a process-wide pre-translate hook.
// Shared by the main program's windows and the game host, which has no HTML engine.
#pragma once

#include <windows.h>

namespace ludorax {

// Returns nonzero when it consumed the message.
using MessageLoopHook = int (*)(MSG* message);
void SetMessageLoopHook(MessageLoopHook hook);

struct MessageLoopEnd {
  bool quit = false;  // WM_QUIT ended the loop (not the window's end)
  int exitCode = 0;   // its wParam
};

// Gets, hooks, translates and dispatches messages while the window is a window; ends at
// WM_QUIT. A nested loop that meets WM_QUIT tells its caller, which passes it on.
MessageLoopEnd RunMessageLoop(HWND window);

// Paints every window of this thread that waits for it, now, ahead of the posted messages
// that a loop would take first, and returns once none is left (or after a bounded number
// of paints, should a window never validate). A window shown at start-up thus reaches the
// screen before the work queued behind it.
void PaintPendingNow();

}  // namespace ludorax
