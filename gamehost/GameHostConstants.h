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

// Import hooks: the redirected functions, as importers name their modules.
inline constexpr char kHookKernelModule[] = "Kernel32.dll";
inline constexpr char kHookWaveModule[] = "winmm.dll";
inline constexpr char kHookLoadLibraryA[] = "LoadLibraryA";
inline constexpr char kHookLoadLibraryW[] = "LoadLibraryW";
inline constexpr char kHookLoadLibraryExA[] = "LoadLibraryExA";
inline constexpr char kHookLoadLibraryExW[] = "LoadLibraryExW";
inline constexpr char kHookGetProcAddress[] = "GetProcAddress";
inline constexpr char kHookWaveOutWrite[] = "waveOutWrite";
// Loads that map a file as data run no code and import nothing: no re-hooking for them.
inline constexpr DWORD kDataFileLoadFlags =
    LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE | LOAD_LIBRARY_AS_DATAFILE_EXCLUSIVE;
static_assert(kDataFileLoadFlags == 0x62);
// Process id, executable path, function name.
inline constexpr wchar_t kHookNotFoundFormat[] = L"[%4u - %ls] impossible to find %hs\r\n";

// The audio mute: its traces and the mixer it sets.
inline constexpr wchar_t kTraceWaveOutWrite[] = L"APIHook_waveOutWrite";
inline constexpr wchar_t kTraceToggleMute[] = L"ToggleMute";
inline constexpr wchar_t kTraceVistaSound[] = L"win7 sound";
inline constexpr wchar_t kTraceSetMute[] = L"SetMuteOfWin7";
inline constexpr UINT kSpeakersMixerId = 0;

}  // namespace ludorax
