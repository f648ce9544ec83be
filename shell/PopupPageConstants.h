// Names and numbers of the browser pop-ups (types 9, 10, 12 and 14) and of the bind
// notices (101 and 104), in one place. (The pop-up types are in shell/PopupType.h.)
#pragma once

#include <windows.h>

namespace ludorax {

// The title bar that every pop-up page has.
inline constexpr char kPopupTitleElement[] = "title";
inline constexpr char kPopupTitleTextSelector[] = "#title-text";
inline constexpr char kPopupTitleIconSelector[] = "#title-icon";

// A browser pop-up sits off the main window's centre by this much.
inline constexpr int kPopupBrowserShiftX = -96;
inline constexpr int kPopupBrowserShiftY = 100;

// The bind notices: the big one's page and the small one's, and what the big one shows.
inline constexpr wchar_t kBindNoticePage[] = L"pop.html";
inline constexpr wchar_t kBindTipPage[] = L"popup2.html";
inline constexpr char kBindNoticeNameSelector[] = "#ptusername";
inline constexpr wchar_t kBindNoticeNamePrefix[] = L"平台账号：";
// The small notice closes itself this long after it is shown.
inline constexpr UINT_PTR kBindTipTimer = 5;
inline constexpr UINT kBindTipTimeoutMs = 30000;
// Click statistics of the notices (index into the click codes).
inline constexpr int kClickBindTip = 38;  // show flag 1 when shown, 0 for its bind button
inline constexpr int kClickNoticeStat = 43;
inline constexpr int kClickBindManual = 44;

// The session token, answered to our own pop-up pages (they load no remote script).
inline constexpr char kPopupFunctionGetToken[] = "gettoken";

// The notices' page functions.
inline constexpr char kNoticeFunctionUserStat[] = "userstat";
inline constexpr char kNoticeFunctionBindAccount[] = "bind_account";
inline constexpr char kNoticeFunctionLoginOk[] = "loginok";
inline constexpr char kNoticeFunctionNotPrompt[] = "notprompt";
inline constexpr char kNoticeFunctionBindManual[] = "bind_Manual";
inline constexpr char kNoticeFunctionBoxVersion[] = "get_box_version";

}  // namespace ludorax
