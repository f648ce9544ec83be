// One user of the portal as the client keeps it: the logged-in user, a guest, or a
// remembered account. Texts are the UTF-8 bytes the portal sent.
#pragma once

#include <cstdint>
#include <string>

namespace ludorax {

// Login types that change how the client treats an account.
inline constexpr int kLoginTypeNeverSaved = 3;
inline constexpr int kLoginTypeGuest = 5;

struct UserInfo {
  int64_t userId = 0;  // 0: no user
  std::string userName;
  std::string head;      // head-picture URL
  std::string hash;      // login hash, the credential of auto-login
  std::string token;     // session token
  std::string bindText;  // text of the bind notice
  std::string nickname;
  int vip = 0;
  int message = 0;  // unread messages
  int credit = -1;
  int loginType = -1;
  int bindStatus = -1;
  uint8_t autoLogin = 0;
  uint8_t remember = 0;
  uint8_t bound = 1;
  uint8_t kind = 0;  // 1: an account of the partner-platform login form

  // Copies every field except the bind text, which belongs to the notice shown for this record.
  void CopyFrom(const UserInfo& other) {
    std::string keep = std::move(bindText);
    *this = other;
    bindText = std::move(keep);
  }
};

}  // namespace ludorax
