// The enciphered password last produced for the login pages and the length of the plain
// password, kept beside the session until the account is saved.
#pragma once

#include <string>

namespace ludorax {

struct PendingPassword {
  std::wstring enciphered;  // upper-case hex
  int length = 0;           // characters of the plain password

  void Clear() {
    enciphered.clear();
    length = 0;
  }
};

// The process's one pending password.
PendingPassword& ThePendingPassword();

}  // namespace ludorax
