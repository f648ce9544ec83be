#include "accounts/UserSession.h"

#include <wininet.h>

#include <ctime>

#include "accounts/AccountRecords.h"
#include "accounts/ApiReplyParsers.h"
#include "accounts/PendingPassword.h"
#include "accounts/SessionToken.h"
#include "accounts/UserStore.h"
#include "shared/ConfigIds.h"
#include "shared/ConfigXml.h"
#include "shared/DeploymentSettings.h"
#include "shared/HttpRequest.h"
#include "shared/TextCipher.h"
#include "shared/TextHelpers.h"
#include "shell/MainWindowMessages.h"

namespace ludorax {

namespace {

constexpr wchar_t kAutoLoginVersion[] = L"3000";
constexpr char kLogoutCookie[] = "userinfo=;expires=Thu,01-Jan-1900 00:00:01 GMT";

// A GET whose raw reply bytes (UTF-8 JSON) are kept as they came.
bool GetReply(const std::wstring& url, std::string* reply) { return HttpRequest(url, *reply, {}, L"GET"); }

}  // namespace

UserSession::UserSession(UserStore& store, const CConfigXml& config) : store_(store), config_(config) {}

void UserSession::Notify(UINT message, LPARAM lParam) const {
  if (notifyWindow_ && ::IsWindow(notifyWindow_)) ::PostMessageW(notifyWindow_, message, 0, lParam);
}

std::wstring UserSession::PortalDomain() const {
  return GetDeploymentSetting(config_, kPortalDomain);
}

bool UserSession::IsLoggedIn() const { return loggedIn_ && current_.userId != 0 && !busy_; }

bool UserSession::IsGuest() const { return IsLoggedIn() && current_.loginType == kLoginTypeGuest; }

bool UserSession::LoginWithUserInfo(const std::wstring& sid, const std::wstring& uid, const std::wstring& aid,
                                    const std::wstring& channel) {
  const int now = static_cast<int>(std::time(nullptr));
  const std::string ticketText = WideToAnsi(uid) + "|" + std::to_string(now);
  const std::wstring ticket = DesEncryptToHex(ticketText.c_str());
  const auto url = config_.FormatUrl(kUrlTicketLogin, {uid, sid, ticket, aid, channel, now});
  if (!url) return false;
  std::string reply;
  if (!GetReply(ToLowerCopy(*url), &reply)) return false;
  ApiReply parsed;
  if (!ParseApiReply(reply, &parsed) || parsed.code != kApiCodeSuccess) return false;
  return Login(true, true, parsed.data, 0, false);
}

bool UserSession::AutoLogin(std::string* errorText) {
  for (const RememberedAccount& remembered : store_.SavedAccounts()) {
    const SavedAccount& account = remembered.record;
    if (!account.autoLogin || !account.lastUsed || FieldText(account.loginHash).empty()) continue;
    const auto url = config_.FormatUrl(kUrlAutoLogin, {static_cast<long long>(account.userId),
                                                       FieldText(account.loginHash), launchSource_, kAutoLoginVersion});
    if (!url) return false;
    std::string reply;
    ApiReply parsed;
    if (!GetReply(*url, &reply) || !ParseApiReply(reply, &parsed)) return false;
    if (parsed.code != kApiCodeSuccess) {
      if (errorText) *errorText = parsed.msg;
      return false;
    }
    // The record may change under the login (it saves); keep what is needed first.
    const std::wstring name = FieldText(account.name);
    const std::wstring password = remembered.password;
    const int passwordLength = account.passwordLength;
    const bool partner = account.kind == 1;
    // The pending password is set before the login tells the main window, so that the
    // save that follows the notice keeps the stored password.
    PendingPassword& pending = ThePendingPassword();
    const PendingPassword before = pending;
    pending.enciphered = password;
    pending.length = passwordLength;
    const bool accepted = Login(account.autoLogin != 0, account.remember != 0, parsed.data, partner ? 1 : 0, false);
    if (!accepted) {
      pending = before;
      return false;
    }
    if (partner && !name.empty()) current_.nickname = WideToUtf8(name);
    return true;
  }
  return false;
}

bool UserSession::GuestLogin() {
  if (guest_.userId != 0) return false;
  bool restored = false;
  const int64_t now = static_cast<int64_t>(std::time(nullptr));
  while (!restored) {
    const std::vector<GuestAccount> guests = store_.GetGuests();
    if (guests.empty()) break;
    const GuestAccount& first = guests.front();
    const int64_t age = now - first.saveTime;
    if (age >= 0 && age <= kGuestAccountLifetimeSeconds) {
      guest_.userId = first.userId;
      guest_.nickname = WideToUtf8(FieldText(first.nickname));
      guest_.userName = guest_.nickname;
      guest_.hash = WideToAnsi(FieldText(first.hash));
      guest_.token = WideToAnsi(FieldText(first.token));
      guest_.loginType = kLoginTypeGuest;
      guestTimeout_ = static_cast<int>(first.timeout);
      restored = true;
    } else {
      store_.RemoveGuest(first.userId);  // expired, or saved in the future
    }
  }
  if (!restored) {
    std::string reply;
    UserInfo fresh;
    int timeout = guestTimeout_;
    if (!GetReply(config_.GetUrl(kUrlGuestAccount), &reply) || !ParseGuestLogin(reply, &fresh, &timeout)) {
      return false;
    }
    guestTimeout_ = timeout;
    guest_.CopyFrom(fresh);
  }
  current_.CopyFrom(guest_);
  loggedIn_ = true;
  busy_ = false;
  Notify(WM_LOGIN_CHANGED, 1);
  return true;
}

bool UserSession::Login(bool autoLogin, bool remember, const std::string& data, int kind, bool guestBinding) {
  if (data.empty()) return false;
  UserInfo user;
  if (!ParseUserInfo(data, &user) || user.token.empty()) return false;
  user.autoLogin = autoLogin ? 1 : 0;
  user.remember = remember ? 1 : 0;
  user.kind = static_cast<uint8_t>(kind != 0 ? 1 : 0);
  user.bound = 1;
  if (user.nickname.empty() && kind != 0) user.nickname = user.userName;
  current_.CopyFrom(user);
  loggedIn_ = true;
  busy_ = false;
  if (guestBinding && guest_.userId != 0) {
    store_.RemoveGuest(guest_.userId);
  } else {
    guest_ = UserInfo();
    guestTimeout_ = kDefaultGuestTimeout;
  }
  Notify(WM_LOGIN_CHANGED, guestBinding ? 1 : 0);
  return true;
}

bool UserSession::UpdateUser(const std::string& json) {
  UserInfo user;
  if (!ParseUserInfo(json, &user)) return false;
  if (user.nickname.empty() && !user.userName.empty()) current_.nickname = user.userName;
  current_.autoLogin = 1;
  current_.remember = 1;
  current_.bound = 1;
  current_.kind = 0;
  current_.userName = user.userName;
  current_.hash = user.hash;
  current_.token = user.token;
  Notify(WM_USER_CHANGED, 0);
  return true;
}

bool UserSession::SetBindStatus(const std::string& reply) {
  UserInfo parsed;
  if (!ParseBindStatus(reply, &parsed)) return false;
  current_.bound = parsed.bound;
  current_.bindText = parsed.bindText;
  if (!parsed.bound) current_.bindStatus = parsed.bindStatus == -1 ? 2 : parsed.bindStatus;
  return true;
}

bool UserSession::ParseUserInfoReply(const std::string& reply) {
  if (!IsLoggedIn()) return false;
  ApiReply envelope;
  if (!ParseApiReply(reply, &envelope) || envelope.code != kApiCodeSuccess || envelope.data.empty()) return false;
  UserInfo update;
  if (!ParseUserInfo(envelope.data, &update)) return false;
  // A reply about another user (an answer that came after a change of user) is not ours.
  if (update.userId != 0 && update.userId != current_.userId) return false;
  if (!update.userName.empty()) current_.userName = update.userName;
  if (!update.nickname.empty()) current_.nickname = update.nickname;
  if (!update.head.empty()) current_.head = update.head;
  current_.vip = update.vip;
  current_.message = update.message;
  current_.credit = update.credit;
  return true;
}

void UserSession::Logout() {
  loggedIn_ = false;
  const std::wstring cookieUrl = GetDeploymentSetting(config_, kPortalCookieUrl);
  if (!cookieUrl.empty()) ::InternetSetCookieA(WideToAnsi(cookieUrl).c_str(), nullptr, kLogoutCookie);
  ThePendingPassword().Clear();
  current_ = UserInfo();
  guest_ = UserInfo();
}

void UserSession::SaveAccount() {
  if (!IsLoggedIn()) return;
  if (current_.loginType == kLoginTypeGuest) {
    if (guest_.userId != 0) store_.AddGuest(guest_, guestTimeout_);
  } else if (current_.loginType != kLoginTypeNeverSaved) {
    store_.SaveCurrent(current_);
  }
}

void UserSession::ForgetPassword() {
  if (!IsLoggedIn()) return;
  ThePendingPassword().Clear();
  current_.autoLogin = 0;
  current_.remember = 0;
  SaveAccount();
}

bool UserSession::AppendToken(std::wstring& url) const {
  if (!IsLoggedIn() || current_.token.empty() || !IsUrlOnDomain(url, PortalDomain())) return false;
  url = AppendSessionToken(url, AnsiToWide(current_.token));
  return true;
}

bool UserSession::AppendToken(std::string& url) const {
  std::wstring wide = AnsiToWide(url);
  if (!AppendToken(wide)) return false;
  url = WideToAnsi(wide);
  return true;
}

}  // namespace ludorax
