// What a pop-up passes on to the main window: global hotkeys, which keep working while a
// pop-up has the focus, the page events of its browser, which the main window handles as
// its own page commands, and its own requests. UI thread only.
#pragma once

#include <windows.h>

namespace ludorax {

// WM_HOTKEY and WM_BROWSER_EVENT are posted on to the main window with their parameters;
// true for those two. A browser event's record goes on untaken, so that the main window
// takes and frees it once; when it cannot go on, it is taken and freed here.
bool ForwardToMainWindow(UINT message, WPARAM wParam, LPARAM lParam);

// Posts a request of a pop-up to the main window; false when there is none (a null window
// would make it a message of this thread).
bool PostToMainWindow(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

}  // namespace ludorax
