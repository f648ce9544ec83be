// UserSession: who is logged in (an account, a partner account or a guest), that user's
// data and session token. It performs the silent logins the main window's login worker
// starts, accepts the logins the login and guest windows complete, tells the main window
// of every change, and puts the session token into portal URLs.
#pragma once

#include <windows.h>

#include <atomic>
#include <string>

#include "accounts/UserInfo.h"

namespace ludorax {

class CConfigXml;
class UserStore;

inline constexpr int kDefaultGuestTimeout = 60;

class UserSession {
 public:
  // The configuration gives the request URLs and the portal's domain.
  UserSession(UserStore& store, const CConfigXml& config);
  UserSession(const UserSession&) = delete;
  UserSession& operator=(const UserSession&) = delete;

  // The window told of logins and user changes (the main window).
  void SetNotifyWindow(HWND window) { notifyWindow_ = window; }
  // The launch source number of the command line, sent with the auto-login.
  void SetLaunchSource(int from) { launchSource_ = from; }

  // The command-line ticket login (uid and sid from the command line).
  bool LoginWithUserInfo(const std::wstring& sid, const std::wstring& uid, const std::wstring& aid,
                         const std::wstring& channel);
  // The silent login of the last-used saved account; on a refusal `errorText` gets the portal's msg.
  bool AutoLogin(std::string* errorText);
  // Restores a stored guest, or registers a new one.
  bool GuestLogin();
  // Accepts the data of a login reply.
  bool Login(bool autoLogin, bool remember, const std::string& data, int kind, bool guestBinding);
  bool UpdateUser(const std::string& json);
  bool SetBindStatus(const std::string& reply);
  void Logout();
  void SaveAccount();
  void ForgetPassword();
  // The user-info reply {code, msg, data: user object}: with code 1 and a user object for
  // the logged-in user, what the user display shows (names, head, vip, messages, credit)
  // takes its values; the credentials stay. True when it was applied.
  bool ParseUserInfoReply(const std::string& reply);

  bool IsLoggedIn() const;
  bool IsGuest() const;
  // Appends the token to a URL on the portal's domain while logged in.
  bool AppendToken(std::string& url) const;
  bool AppendToken(std::wstring& url) const;

  std::string GetToken() const { return current_.token; }
  std::string GetHead() const { return current_.head; }
  std::string GetUserName() const { return current_.userName; }
  std::string GetNickname() const { return current_.nickname; }

  UserInfo& Current() { return current_; }
  const UserInfo& Current() const { return current_; }
  UserInfo& Guest() { return guest_; }
  const UserInfo& Guest() const { return guest_; }
  int GuestTimeout() const { return guestTimeout_; }

  // Set by the main window while its login worker runs: the session then counts as not logged in.
  void SetBusy(bool busy) { busy_ = busy; }
  bool IsBusy() const { return busy_; }

 private:
  void Notify(UINT message, LPARAM lParam) const;
  std::wstring PortalDomain() const;

  UserStore& store_;
  const CConfigXml& config_;
  HWND notifyWindow_ = nullptr;
  int launchSource_ = 0;
  UserInfo current_;
  UserInfo guest_;
  int guestTimeout_ = kDefaultGuestTimeout;
  std::atomic<bool> loggedIn_{false};
  std::atomic<bool> busy_{false};
};

}  // namespace ludorax
