// Messages, timers, ids and fixed texts of the window base and the browser host.
#pragma once

#include <windows.h>

namespace ludorax {

// Posted to a browser's owner window; wParam carries a BrowserEventMsg that the receiver
// takes back with TakeBrowserEvent and frees.
inline constexpr UINT WM_BROWSER_EVENT = 0x7E8;
// Posted to the mouse-notify window on a left, right or X button press inside a browser.
inline constexpr UINT WM_BROWSER_MOUSEDOWN = 0x140D;
// Sent to a browser window: a non-zero wParam becomes its mouse-notify window.
inline constexpr UINT WM_BROWSER_SETNOTIFY = 0x140E;
// Posted to the mouse-notify window for wheel turns whose point lies outside the browser.
inline constexpr UINT WM_BROWSER_WHEEL = 0x140F;
inline constexpr UINT WM_BROWSER_HWHEEL = 0x1410;

// One-shot timer that shows a browser hidden while loading when the page never completes.
inline constexpr UINT_PTR BROWSER_SHOW_TIMER = 100;
inline constexpr UINT kBrowserShowDelayMs = 5000;

inline constexpr wchar_t kDefaultWindowClass[] = L"___Wnd__Class___";
inline constexpr wchar_t kBrowserWindowClass[] = L"BrowserContainer";
inline constexpr wchar_t kFlashWindowClass[] = L"MacromediaFlashPlayerActiveX";

// DOCHOSTUIFLAG_NO3DBORDER | DOCHOSTUIFLAG_THEME.
inline constexpr DWORD kBrowserDocHostFlags = 0x40004;

// Mouse kinds whose Flash clicks can be forwarded.
inline constexpr int kMouseLeft = 1;
inline constexpr int kMouseMiddle = 2;
inline constexpr int kMouseRight = 3;

// window.external
inline constexpr wchar_t kExternalInvokeClient[] = L"invoke_client";
inline constexpr wchar_t kExternalGetVersion[] = L"get_ludorax_ver";
inline constexpr wchar_t kExternalGetConfig[] = L"get_ludorax_config";
inline constexpr DISPID kDispIdInvokeClient = 1;
inline constexpr DISPID kDispIdGetVersion = 3;
inline constexpr DISPID kDispIdGetConfig = 4;
// Names that owners register get their ids from here on, clear of ours and the control's.
inline constexpr DISPID kFirstOwnerDispId = 1000;
inline constexpr wchar_t kClientVersion[] = L"3000";
inline constexpr wchar_t kTargetSelf[] = L"_self";
// Settings a page may read (0 to 18); of these the machine id (0) and the folders
// (1 data, 11 update installer, 12 downloads) go only to the portal's and our own pages.
inline constexpr int kPageSettingCount = 19;
inline constexpr int kPrivatePageSettings[] = {0, 1, 11, 12};

// Events a browser reports to its owner.
inline constexpr wchar_t kEventCommandStateChange[] = L"_commandstatechange";
inline constexpr wchar_t kEventTitleChange[] = L"_titlechange";
inline constexpr wchar_t kEventTitleIconChange[] = L"_titleiconchange";
inline constexpr wchar_t kEventNavigateComplete[] = L"_navigatecomp";
inline constexpr wchar_t kEventDocumentComplete[] = L"_documentcomp";
inline constexpr wchar_t kEventNewWindow[] = L"_newwindow";

}  // namespace ludorax
