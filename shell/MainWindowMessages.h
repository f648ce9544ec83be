// Private messages of the main window. Heap payloads they carry belong to the receiver.
// (WM_BROWSER_EVENT 2024 and WM_SYNC_RECV 2030 belong to the browser host and the IPC
// channel, which define them.)
#pragma once

#include <windows.h>

namespace ludorax {

// Replies of the HTTP request manager.
inline constexpr UINT WM_HTTP_UPDATE_CHECK = 1280;
inline constexpr UINT WM_HTTP_BOTTOM_ADS = 1281;
inline constexpr UINT WM_HTTP_BIND_STATE = 1282;
inline constexpr UINT WM_HTTP_USER_INFO = 1283;
inline constexpr UINT WM_HTTP_AD_SCHEDULE = 1284;
inline constexpr UINT WM_HTTP_AD_CONTENT = 1286;

inline constexpr UINT WM_LOGIN_CHANGED = 2025;  // lParam 1 after a guest login or guest binding
inline constexpr UINT WM_SHOW_MAIN = 2026;
inline constexpr UINT WM_SHOW_LOGIN = 2027;        // lParam: optional heap UTF-8 tip
inline constexpr UINT WM_UPDATE_DOWNLOADED = 2028;  // lParam: heap wide path
inline constexpr UINT WM_SHOW_PLUGIN = 2029;
inline constexpr UINT WM_PLUGIN_REPAIRED = 2031;
inline constexpr UINT WM_SHOW_GUESTREG = 2032;
inline constexpr UINT WM_SHOW_BIND = 2033;
inline constexpr UINT WM_ACCOUNT_CLOSED = 2034;
inline constexpr UINT WM_CLOSE_GAME = 2035;
inline constexpr UINT WM_LOGOUT = 2036;  // wParam kLogoutForgetPassword: no login window after
inline constexpr int kLogoutForgetPassword = 1;
inline constexpr UINT WM_ENABLE_MAIN = 2037;
inline constexpr UINT WM_REFRESH_KEY = 2038;
inline constexpr UINT WM_SHOW_BIND_NOTICE = 2039;
inline constexpr UINT WM_SHOW_BIND_TIP = 2040;
inline constexpr UINT WM_USER_CHANGED = 2041;
inline constexpr UINT WM_TRAY_NOTIFY = 2557;

}  // namespace ludorax
