// The one window class of the main program's own windows and its window procedure: a
// message goes first to the window object, then to the HTML engine, then to
// DefWindowProcW. Also where pages are found.
#pragma once

#include <windows.h>

#include <string>

namespace ludorax {

// Registers the class once per process; false when already registered or without an
// instance.
bool RegisterBoxWindowClass(HINSTANCE instance, HICON icon);
// The instance the class was registered with, or null.
HINSTANCE BoxWindowInstance();
LRESULT CALLBACK BoxWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The program's folder without a trailing backslash.
std::wstring GetProgramFolder();
// "file://" + program folder + "\res\html\" + page name; also traced.
std::wstring GetPageUrl(const std::wstring& pageName);

}  // namespace ludorax
