// The game window's class and its window procedure, which hands each message to the
// window object bound to the window.
#pragma once

#include <windows.h>

namespace ludorax {

// Registers "class-zefo-fennimor" once per process; false for a second call, a null
// instance or a failed registration.
bool RegisterGameWindowClass(HINSTANCE instance);
// The instance the class was registered with (null before).
HINSTANCE GameWindowInstance();

LRESULT CALLBACK GameWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace ludorax
