// Secrets of the remembered accounts (passwords, login hashes, guest tokens) are kept in
// their record fields sealed, never in the clear: AES-256-GCM under a per-user key that
// the Windows data protection API protects. A sealed field starts with the code unit
// U+FFFF, which no text holds, so records written in the clear by older versions are
// still told apart and read. A secret too long for its field is sealed into a text of
// its own (Base64) instead.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace ludorax {

// Keeps the sealing key for the current user: the data protection API, or a stand-in.
class KeyProtector {
 public:
  virtual ~KeyProtector() = default;
  // The key in its protected form; empty when it cannot be protected.
  virtual std::string Protect(std::string_view key) const = 0;
  // The key back; nothing when this user cannot unprotect it.
  virtual std::optional<std::string> Unprotect(std::string_view protectedKey) const = 0;
};
const KeyProtector& SystemKeyProtector();

class SecretSealer {
 public:
  // A new random key.
  static SecretSealer Generate();
  // The key from its protected, Base64 form; nothing when it cannot be unprotected.
  static std::optional<SecretSealer> FromProtected(std::string_view protectedKey, const KeyProtector& protector);

  // The key protected, as Base64 text; empty when it cannot be protected.
  std::string Protected(const KeyProtector& protector) const;

  // Whether the sealed form of the text fits a field of `units` code units.
  static bool Fits(std::wstring_view text, size_t units);
  // Seals the text into the field (all of its `units` code units are written). False,
  // with the field emptied, when the sealed form does not fit or sealing failed.
  bool Seal(std::wstring_view text, wchar_t* field, size_t units) const;
  // Opens a sealed field; nothing when it was not sealed with this key or was altered.
  std::optional<std::wstring> Open(const wchar_t* field, size_t units) const;

  // The same for a text of any length, sealed into Base64 text; nothing when sealing failed.
  std::optional<std::string> SealToText(std::wstring_view text) const;
  std::optional<std::wstring> OpenText(std::string_view sealed) const;

  static bool IsSealed(const wchar_t* field, size_t units) { return units > 0 && field[0] == kSealMark; }

 private:
  static constexpr wchar_t kSealMark = static_cast<wchar_t>(0xFFFF);
  explicit SecretSealer(std::string key) : key_(std::move(key)) {}
  // nonce, cipher text and tag: `out` holds kNonce + plain.size() + kTag bytes.
  bool Encrypt(std::string_view plain, unsigned char* out) const;
  std::optional<std::string> Decrypt(const unsigned char* sealed, size_t plainLength) const;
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

}  // namespace ludorax
