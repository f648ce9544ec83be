// Names, numbers and limits of the main program's entry, application object and window
// framework, in one place.
#pragma once

#include <windows.h>

#include <cstddef>

#include "shell/ShellResourceIds.h"

namespace ludorax {

// One instance per logon session.
inline constexpr wchar_t kInstanceMutexName[] = L"Quorvex_Tandor_Ludorax_2011-08-08";
// Appended to the mutex name when set, so that tests can run instances side by side.
inline constexpr wchar_t kInstanceSuffixVariable[] = L"LUDORAX_INSTANCE_SUFFIX";
// A handed-over command line longer than this is refused (bytes, UTF-16).
inline constexpr size_t kMaxHandOverBytes = 64 * 1024;
// How long a second start waits for the running one to take its line.
inline constexpr UINT kHandOverTimeoutMs = 30000;

// Resources of the program.
inline constexpr int kMainIconId = 107;
inline constexpr int kAcceleratorTableId = 109;

// Start sources (the command line's `from`) that change the start-up.
inline constexpr int kFromInstallState = 1;
inline constexpr int kFromAutostart = 3;

// Start-source texts for statistics.
inline constexpr wchar_t kFromChannelPrefix[] = L"&from=";
inline constexpr wchar_t kFromUrlSuffix[] = L"&from=vxmusic";
inline constexpr wchar_t kFromNumberPrefix[] = L"from=";
inline constexpr wchar_t kFromDefault[] = L"from=default";
inline constexpr wchar_t kFromGame[] = L"from=100";

// The crash reporter's parameters after a main-program crash (the shared crash names are in
// shared/CrashNames.h).
inline constexpr wchar_t kMainReporterFormat[] = L"reason=%d&file=%ls";

// The HTML engine.
inline constexpr wchar_t kEngineLibraryName[] = L"sciter32.dll";
inline constexpr int kEngineMissingExitCode = -1;

// The window framework (its one window class is kMainWindowClass).
inline constexpr DWORD kStyleUseDefault = static_cast<DWORD>(-1);
inline constexpr DWORD kDefaultWindowStyle = 0x86030000;  // popup, clip, minimise and maximise boxes
inline constexpr DWORD kDialogStyle = 0x86000000;         // popup, clip siblings and children
inline constexpr DWORD kDialogExStyle = WS_EX_TOOLWINDOW;
inline constexpr wchar_t kPageFolder[] = L"\\res\\html\\";
inline constexpr wchar_t kFileUrlScheme[] = L"file://";
inline constexpr wchar_t kPopMenuTitle[] = L"zefoPopMenu";
inline constexpr char kClickToolFunctionName[] = "clickTool";
inline constexpr char kDebugFunctionName[] = "debug";

// The main window.
inline constexpr wchar_t kMainPageName[] = L"head.html";
inline constexpr int kMainSizingBorder = 5;
inline constexpr int kTitleBarHeight = 45;  // a double click above this toggles maximise
// Hotkey names of the main window.
inline constexpr wchar_t kHotKeyBoss[] = L"box_bosskey";
inline constexpr wchar_t kHotKeySilent[] = L"box_silentkey";
inline constexpr wchar_t kHotKeyFullScreen[] = L"box_fullscrkey";
inline constexpr wchar_t kHotKeyPrintScreen[] = L"box_prtscrkey";
// Click statistic of the login button.
inline constexpr int kClickShowLogin = 8;
// The main window's timers: id and interval.
inline constexpr UINT_PTR kTimerReminders = 1;
inline constexpr UINT_PTR kTimerShortcutOffer = 2;
inline constexpr UINT_PTR kTimerGuestBind = 3;
inline constexpr UINT_PTR kTimerBottomAd = 4;
inline constexpr UINT_PTR kTimerPluginRepair = 5;
inline constexpr UINT_PTR kTimerAdSchedule = 6;
inline constexpr UINT_PTR kTimerBindTip = 7;
// While hosts of closed tabs are still to greet (or to be ended).
inline constexpr UINT_PTR kTimerClosingHosts = 8;
// The program's start-up work that waits until the main window has painted.
inline constexpr UINT_PTR kTimerDesktopIntegration = 9;
// The notification area's icon, added once the main window has painted.
inline constexpr UINT_PTR kTimerTrayIcon = 10;
// The home view and the home tab's browser, created once the main window has painted.
inline constexpr UINT_PTR kTimerHomeViews = 11;
inline constexpr UINT kTimerSecondMs = 1000;
inline constexpr UINT kTimerClosingHostsMs = 250;
inline constexpr UINT kTimerPluginRepairMs = 60000;
inline constexpr UINT kTimerBindTipMs = 300000;
inline constexpr UINT kTimerBottomAdMs = 10000;
inline constexpr UINT kTimerAdScheduleMs = 10000;
// Seconds of play after which a game tab offers its desktop shortcut, once.
inline constexpr int kShortcutOfferPlaySeconds = 900;
// The full-screen window leaves this much of the tab strip above the screen's top.
inline constexpr int kFullScreenStripOverlap = 3;
// The client version the update check reports.
inline constexpr wchar_t kUpdateCheckVersion[] = L"3000";

// The notification-area icon and its menu.
inline constexpr UINT kTrayMenuResource = IDR_TRAY_MENU;
inline constexpr UINT kTrayExitCommand = IDM_TRAY_EXIT;
inline constexpr UINT kTrayIconId = 128;
inline constexpr UINT kTrayTipResource = 128;
inline constexpr UINT WM_TRAY_SETICON = 1126;  // thread message: wParam and lParam the request
inline constexpr UINT WM_TRAY_QUIT = 1127;     // thread message: leave after the queue
inline constexpr DWORD kTrayQuitWaitMs = 1000;
inline constexpr size_t kTrayTipMaxChars = 127;
// The shell's notification record as the 32-bit program ships it.
inline constexpr size_t kTrayRecordSize32 = 956;

}  // namespace ludorax
