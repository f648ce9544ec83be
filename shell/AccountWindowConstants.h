// Names and numbers of the login window (pop-up 100) and the guest registration window
// (pop-up 102) in one place: their pages, sizes, page elements, page functions and
// statistics. (The pop-up types are in shell/PopupType.h.)
#pragma once

#include <windows.h>

#include "shared/ConfigIds.h"
#include "shell/PopupType.h"

namespace ludorax {

// ---- The guest registration window ----
inline constexpr wchar_t kGuestPage[] = L"tourist.html";
inline constexpr wchar_t kGuestBindPage[] = L"zf-bind.html";
inline constexpr wchar_t kGuestWindowTitle[] = L"sciter-layered-window-guestreg";
inline constexpr wchar_t kGuestTypeText[] = L"ludorax_guest";
// The binding tip's reply (the request manager sends it to the window).
inline constexpr UINT WM_GUEST_TIP_REPLY = WM_USER + 1;  // 1025
inline constexpr char kGuestTipSelector[] = "#div_tip";
// Page functions the window calls.
inline constexpr char kPageChangeWindowType[] = "changewintype";
inline constexpr char kPageCloseBox[] = "closebox";
// Click statistic of the guest pages' "userstat".
inline constexpr int kClickGuestPage = 45;
// The game message pop-up that "popmsggame" opens reads this change type.
inline constexpr int kGameMessageFromGuestWindow = 3;
// ... and the toolbar's: a guest switches user, a guest logs out, a user logs out with a game open.
inline constexpr int kGameMessageSwitchGuest = 0;
inline constexpr int kGameMessageLogoutGuest = 2;
inline constexpr int kGameMessageLogoutGameOpen = 4;

// ---- The login window ----
inline constexpr wchar_t kLoginPage[] = L"login.htm";
inline constexpr wchar_t kLoginWindowTitle[] = L"登录";
inline constexpr int kLoginWindowWidth = 800;
inline constexpr int kLoginWindowHeight = 405;
inline constexpr wchar_t kLoginTypeText[] = L"ludorax";
inline constexpr char kLoginTipSelector[] = "#logintip";
// What a partner sign-in address gets, so the portal knows the client.
inline constexpr wchar_t kBoxNumberParameter[] = L"&boxnum=";

// The two login forms: the portal's, and the partner-platform accounts' (kind 1), whose
// element ids end in "1".
struct LoginFormElements {
  const char* list;
  const char* user;
  const char* password;
  const char* remember;
  const char* autoLogin;
  const char* selectHandler;  // what a list item's click calls
  const char* deleteHandler;  // what its close mark's click calls
};
inline constexpr LoginFormElements kPortalForm = {"#usernamelist", "#loginuser", "#loginpass", "#rememberpass",
                                                  "#autologin", "sel_user(this)", "del_user(this)"};
inline constexpr LoginFormElements kPartnerForm = {"#usernamelist1", "#loginuser1", "#loginpass1", "#rememberpass1",
                                                   "#autologin1", "sel_user1(this)", "del_user1(this)"};
inline constexpr int kPartnerAccountKind = 1;

// A check image of a form: checked or not by its attribute and its sprite's position.
inline constexpr char kCheckAttribute[] = "check";
inline constexpr char kCheckPositionStyle[] = "background-position";
inline constexpr wchar_t kCheckedPosition[] = L"-14px 0px";
inline constexpr wchar_t kUncheckedPosition[] = L"0px 0px";

// A saved account's item in a form's list.
inline constexpr char kAccountItemTag[] = "a";
inline constexpr wchar_t kAccountItemClass[] = L"u-name";
inline constexpr wchar_t kAccountItemHover[] = L"hover_user(this)";
inline constexpr char kAccountItemHtml[] = "<span>%s</span><i href=\"#\" onclick=\"%s\" class=\"close-ico\"></i>";

// "openoauth": the partner sign-in pop-up of each platform and the address it opens.
struct PartnerSignIn {
  const wchar_t* platform;
  PopupType popup;
  int urlId;
};
inline constexpr PartnerSignIn kPartnerSignIns[] = {
    {L"qq", kPopupPartnerSignIn10, kUrlPartnerSignIn10},
    {L"wb", kPopupPartnerSignIn12, kUrlPartnerSignIn12},
    {L"halvo", kPopupPartnerSignIn14, kUrlPartnerSignIn14},
};

// "userstat" of the login page: click statistics by name.
struct LoginStatistic {
  const wchar_t* name;
  int click;
};
inline constexpr LoginStatistic kLoginStatistics[] = {
    {L"halvo_login", 32}, {L"platform_tab", 33}, {L"platform_login", 34}, {L"halvo_oauth", 35}, {L"halvo_tab", 36},
};

}  // namespace ludorax
