// The kinds of pop-up by number: every secondary window of the main program has one, and
// the pop-up manager keeps at most one window of each. Types below 100 are page pop-ups:
// their page is configuration URL 1000 + type and their size configuration size = type.
// From 100 up they are windows of their own kind.
#pragma once

namespace ludorax {

using PopupType = int;

inline constexpr PopupType kPopupSettings = 0;
inline constexpr PopupType kPopupPluginRepair = 1;
inline constexpr PopupType kPopupUpdate = 2;
inline constexpr PopupType kPopupPasswordChange = 3;
inline constexpr PopupType kPopupAbout = 4;
inline constexpr PopupType kPopupUserSwitch = 5;
inline constexpr PopupType kPopupReminders = 6;
inline constexpr PopupType kPopupSubAccounts = 7;
inline constexpr PopupType kPopupPage8 = 8;  // opened by nothing yet; login-gated
inline constexpr PopupType kPopupBindBrowser = 9;
inline constexpr PopupType kPopupPartnerSignIn10 = 10;
inline constexpr PopupType kPopupAlarmToast = 11;
inline constexpr PopupType kPopupPartnerSignIn12 = 12;
inline constexpr PopupType kPopupGameMessage = 13;
inline constexpr PopupType kPopupPartnerSignIn14 = 14;
inline constexpr PopupType kPopupLoginWindow = 100;
inline constexpr PopupType kPopupBindNotice = 101;
inline constexpr PopupType kPopupGuestReg = 102;
inline constexpr PopupType kPopupAdNotice = 103;
inline constexpr PopupType kPopupBindTip = 104;  // the small bind notice

// Page pop-ups are the types below this one.
inline constexpr PopupType kPopupFirstSpecialType = 100;
inline constexpr PopupType kPopupLastType = kPopupBindTip;
// CloseType's type when it closes every pop-up.
inline constexpr PopupType kPopupAnyType = -1;

// Opened only for a logged-in user; the others get the login window instead.
constexpr bool IsLoginGatedPopup(PopupType type) {
  return type == kPopupPasswordChange || type == kPopupReminders || type == kPopupSubAccounts || type == kPopupPage8;
}
// Neither hidden nor shown with the main window.
constexpr bool IsKeptPopup(PopupType type) { return type == kPopupAlarmToast || type == kPopupAdNotice; }
// The page pop-ups whose page is a frame around an embedded browser.
constexpr bool IsBrowserFramePopup(PopupType type) {
  return type == kPopupBindBrowser || type == kPopupPartnerSignIn10 || type == kPopupPartnerSignIn12 ||
         type == kPopupPartnerSignIn14;
}

}  // namespace ludorax
