// Names, numbers and limits of the game host program, in one place.
#pragma once

#include <windows.h>

#include <cstddef>

namespace ludorax {

// The game window.
inline constexpr wchar_t kGameWindowClass[] = L"class-zefo-fennimor";
inline constexpr wchar_t kGameWindowTitle[] = L"window-zefo-fennimor";
inline constexpr DWORD kGameWindowStyle = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;  // 0x46000000
inline constexpr DWORD kGameWindowExStyle = WS_EX_TOOLWINDOW;                            // 0x80
static_assert(kGameWindowStyle == 0x46000000 && kGameWindowExStyle == 0x80);

// Private messages of the game window.
inline constexpr UINT WM_GAME_COMMAND = 0x432;  // wParam command, lParam value or a posted URL copy
inline constexpr UINT WM_GAME_REFRESH = 0x433;  // F5: reload the page

// The page-ready fallback: shown and reported this long after a navigate at the latest.
inline constexpr UINT_PTR kPageReadyTimerId = 101;
inline constexpr UINT kPageReadyTimeoutMs = 10000;

// The text of the start-up failure box.
inline constexpr wchar_t kInitFailedText[] = L"初始化失败";

// Launch parameter keys, tried in this order on every token.
inline constexpr wchar_t kLaunchSeparator[] = L"&";
inline constexpr wchar_t kKeyParent[] = L"h";
inline constexpr wchar_t kKeyTabId[] = L"tid";
inline constexpr wchar_t kKeyP[] = L"p";
inline constexpr wchar_t kKeyHide[] = L"hide";

// The watchdog.
inline constexpr DWORD kWatchdogIntervalMs = 10000;
inline constexpr SIZE_T kWorkingSetTrimBytes = SIZE_T(0x40000000);  // 1 GiB
inline constexpr DWORD kWatchdogStopWaitMs = 1000;

// Crash report values.
inline constexpr int kDefaultCrashGameId = 1001;
inline constexpr wchar_t kGameHostReporterFormat[] = L"reason=%d&gameurl=%ls&file=%ls";

// Events of the game page the host handles itself.
// (The browser's own event names are in shared/BrowserConstants.h.)
inline constexpr wchar_t kEventSetGameId[] = L"_setgameid";
inline constexpr char kGameIdMember[] = "gameid";
inline constexpr char kServerIdMember[] = "serverid";

// Version checks.
inline constexpr DWORD kVistaMajorVersion = 6;

}  // namespace ludorax
