// Names, messages, timers and exit codes of the HTML5 game host Trelka.exe.
#pragma once

#include <windows.h>

namespace trelka {

inline constexpr wchar_t kWindowClassName[] = L"class-trelka-game";

// The channel listener hands each command to the window as this message: wParam the
// command number, lParam the body as a posted std::string.
inline constexpr UINT WM_TRELKA_COMMAND = WM_APP + 0x132;

// How often the window checks that the main window still exists.
inline constexpr UINT_PTR kWatchdogTimerId = 1;
inline constexpr UINT kWatchdogPeriodMs = 1000;

// Process exit codes.
inline constexpr int kExitDone = 0;
inline constexpr int kExitBadCommandLine = 2;
inline constexpr int kExitNoMainWindow = 3;
inline constexpr int kExitNoWindow = 4;

// Command-line keys: " --h=%d --tid=%d --p=%d --r=%d,%d,%d,%d" and " --hide=1".
inline constexpr wchar_t kKeyPrefix[] = L"--";
inline constexpr wchar_t kKeyMainWindow[] = L"h";
inline constexpr wchar_t kKeyTabId[] = L"tid";
inline constexpr wchar_t kKeyP[] = L"p";
inline constexpr wchar_t kKeyRect[] = L"r";
inline constexpr wchar_t kKeyHide[] = L"hide";

// Page event that tells the main program whether back and forward are possible.
inline constexpr char kCommandStateEvent[] = "_commandstatechange";

// The painted page.
inline constexpr COLORREF kPageBackground = RGB(0x20, 0x22, 0x28);
inline constexpr COLORREF kPageText = RGB(0xE8, 0xE8, 0xE8);
inline constexpr int kPageMargin = 16;

}  // namespace trelka
