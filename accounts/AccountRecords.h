// The fixed-size records of remembered accounts, stored whole (Base64) in user.xml.
// Their layout is the file format: little-endian, UTF-16 text fields with a zero.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace ludorax {

struct SavedAccount {
  int64_t userId;
  uint8_t autoLogin;
  uint8_t remember;
  uint8_t lastUsed;
  uint8_t reserved;
  wchar_t name[50];            // the account's nickname
  wchar_t password[50];        // enciphered password (upper-case hex); empty when not remembered
  int32_t passwordLength;      // characters of the plain password
  wchar_t loginHash[50];
  int32_t kind;                // 1: an account of the partner-platform login form
};
static_assert(sizeof(wchar_t) == 2, "the records hold UTF-16 text");
static_assert(sizeof(SavedAccount) == 320);
static_assert(offsetof(SavedAccount, name) == 12 && offsetof(SavedAccount, password) == 112 &&
              offsetof(SavedAccount, passwordLength) == 212 && offsetof(SavedAccount, loginHash) == 216 &&
              offsetof(SavedAccount, kind) == 316);

// A remembered account as the store keeps it in memory: the file's record and the whole
// enciphered password. The record's field holds 49 characters, fewer than the enciphered
// form of a password of 24 bytes or more; in memory that field stays empty.
struct RememberedAccount {
  SavedAccount record{};
  std::wstring password;  // enciphered (upper-case hex); empty when not remembered
};

struct GuestAccount {
  int64_t marker;    // always 1
  int64_t userId;
  int64_t saveTime;  // seconds since 1970 (UTC) of the first save
  int64_t timeout;
  wchar_t nickname[40];
  wchar_t hash[40];
  wchar_t token[80];
};
static_assert(sizeof(GuestAccount) == 352);
static_assert(offsetof(GuestAccount, nickname) == 32 && offsetof(GuestAccount, hash) == 112 &&
              offsetof(GuestAccount, token) == 192);

inline constexpr int64_t kGuestAccountMarker = 1;
inline constexpr int64_t kGuestAccountLifetimeSeconds = 2592000;  // 30 days

// The text of a field, up to its zero (or its end).
template <size_t N>
std::wstring FieldText(const wchar_t (&field)[N]) {
  size_t length = 0;
  while (length < N && field[length] != L'\0') ++length;
  return std::wstring(field, length);
}

// Sets a field to a text cut to the field's size less its terminating zero.
template <size_t N>
void SetFieldText(wchar_t (&field)[N], std::wstring_view text) {
  const size_t length = text.size() < N - 1 ? text.size() : N - 1;
  for (size_t i = 0; i < N; ++i) field[i] = i < length ? text[i] : L'\0';
}

}  // namespace ludorax
