// Fixed numbers of the main window and its notification-area icon: resource ids, thread
// messages of the icon thread, timer ids and the sizes the frame's layout is built on.
#pragma once

#include <windows.h>

#include "shell/ShellResourceIds.h"

namespace ludorax {

// Resources of the main program.
inline constexpr UINT kMainIconResource = IDI_MAIN_ICON;
inline constexpr UINT kTrayMenuResource = IDR_TRAY_MENU;
inline constexpr UINT kTrayExitCommand = IDM_TRAY_EXIT;

// The notification-area icon.
inline constexpr UINT kTrayIconId = 128;
inline constexpr UINT kTrayTipResource = 128;
inline constexpr UINT WM_TRAY_SETICON = 1126;  // thread message: wParam and lParam the request
inline constexpr UINT WM_TRAY_QUIT = 1127;     // thread message: leave after the queue
inline constexpr DWORD kTrayQuitWaitMs = 1000;
inline constexpr size_t kTrayTipMaxChars = 127;

// The shell's notification record as the 32-bit program ships it.
inline constexpr size_t kTrayRecordSize32 = 956;

// The client version the update check reports.
inline constexpr wchar_t kUpdateCheckVersion[] = L"3000";

// Frame layout.
inline constexpr int kTitleBarHeight = 45;   // a double click above this toggles maximise
inline constexpr int kTabStripTabWidth = 124;

}  // namespace ludorax
