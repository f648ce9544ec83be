// Secrets of the remembered accounts (passwords, login hashes, guest tokens) are kept in
// their record fields sealed, never in the clear: AES-256-GCM under a per-user key that
// the Windows data protection API protects. A sealed field starts with the code unit
// U+FFFF, which no text holds, so records written in the clear by older versions are
// still told apart and read.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace ludorax {

class SecretSealer {
 public:
  // A new random key.
  static SecretSealer Generate();
  // The key from its protected, Base64 form; nothing when this user cannot unprotect it.
  static std::optional<SecretSealer> FromProtected(std::string_view protectedKey);

  // The key protected for the current user, as Base64 text.
  std::string Protected() const;

  // Seals the text into the field (all of its `units` code units are written). False,
  // with the field emptied, when the sealed form does not fit.
  bool Seal(std::wstring_view text, wchar_t* field, size_t units) const;
  // Opens a sealed field; nothing when it was not sealed with this key or was altered.
  std::optional<std::wstring> Open(const wchar_t* field, size_t units) const;

  static bool IsSealed(const wchar_t* field, size_t units) { return units > 0 && field[0] == kSealMark; }

 private:
  static constexpr wchar_t kSealMark = static_cast<wchar_t>(0xFFFF);
  explicit SecretSealer(std::string key) : key_(std::move(key)) {}
  std::string key_;
};

// Opens a field that may be sealed or, in records of the old form, clear text.
template <size_t N>
std::wstring ReadSecretField(const SecretSealer* sealer, const wchar_t (&field)[N]) {
  if (!SecretSealer::IsSealed(field, N)) {
    size_t length = 0;
    while (length < N && field[length] != L'\0') ++length;
    return std::wstring(field, length);
  }
  if (!sealer) return {};
  return sealer->Open(field, N).value_or(std::wstring());
}

template <size_t N>
void WriteSecretField(const SecretSealer& sealer, wchar_t (&field)[N], std::wstring_view text) {
  if (text.empty()) {
    for (wchar_t& unit : field) unit = L'\0';
    return;
  }
  sealer.Seal(text, field, N);
}

}  // namespace ludorax
