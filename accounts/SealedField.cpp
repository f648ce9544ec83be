#include "accounts/SealedField.h"

#include <windows.h>
#include <wincrypt.h>

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cstring>
#include <memory>

#include "shared/Base64.h"
#include "shared/TextHelpers.h"

namespace ludorax {

namespace {

constexpr size_t kKeyBytes = 32;
constexpr size_t kNonceBytes = 12;
constexpr size_t kTagBytes = 16;
// In a field: the mark (one code unit) and a length byte before nonce, cipher text and tag.
constexpr size_t kFieldHeaderBytes = 2 + 1;
constexpr size_t kMaxFieldPlainBytes = 255;
constexpr wchar_t kDataDescription[] = L"Ludorax accounts";

struct CipherContextDeleter {
  void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter>;

struct LocalMemoryDeleter {
  void operator()(BYTE* p) const { ::LocalFree(p); }
};

class DataProtectionKeyProtector : public KeyProtector {
 public:
  std::string Protect(std::string_view key) const override {
    DATA_BLOB in{static_cast<DWORD>(key.size()), reinterpret_cast<BYTE*>(const_cast<char*>(key.data()))};
    DATA_BLOB out{};
    if (!::CryptProtectData(&in, kDataDescription, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out)) {
      return {};
    }
    std::unique_ptr<BYTE, LocalMemoryDeleter> owned(out.pbData);
    return std::string(reinterpret_cast<const char*>(out.pbData), out.cbData);
  }
  std::optional<std::string> Unprotect(std::string_view protectedKey) const override {
    DATA_BLOB in{static_cast<DWORD>(protectedKey.size()),
                 reinterpret_cast<BYTE*>(const_cast<char*>(protectedKey.data()))};
    DATA_BLOB out{};
    if (!::CryptUnprotectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out)) {
      return std::nullopt;
    }
    std::unique_ptr<BYTE, LocalMemoryDeleter> owned(out.pbData);
    return std::string(reinterpret_cast<const char*>(out.pbData), out.cbData);
  }
};

}  // namespace

const KeyProtector& SystemKeyProtector() {
  static const DataProtectionKeyProtector protector;
  return protector;
}

SecretSealer SecretSealer::Generate() {
  std::string key(kKeyBytes, '\0');
  if (RAND_bytes(reinterpret_cast<unsigned char*>(key.data()), static_cast<int>(key.size())) != 1) {
    // The system generator as a fallback; a key of zeros would defeat the sealing.
    HCRYPTPROV provider = 0;
    if (::CryptAcquireContextW(&provider, nullptr, nullptr, PROV_RSA_AES, CRYPT_VERIFYCONTEXT)) {
      ::CryptGenRandom(provider, static_cast<DWORD>(key.size()), reinterpret_cast<BYTE*>(key.data()));
      ::CryptReleaseContext(provider, 0);
    }
  }
  return SecretSealer(std::move(key));
}

std::optional<SecretSealer> SecretSealer::FromProtected(std::string_view protectedKey,
                                                        const KeyProtector& protector) {
  const std::string blob = Base64DecodeString(protectedKey);
  if (blob.empty()) return std::nullopt;
  std::optional<std::string> key = protector.Unprotect(blob);
  if (!key || key->size() != kKeyBytes) return std::nullopt;
  return SecretSealer(std::move(*key));
}

std::string SecretSealer::Protected(const KeyProtector& protector) const {
  const std::string blob = protector.Protect(key_);
  return blob.empty() ? std::string() : Base64EncodeString(blob);
}

bool SecretSealer::Encrypt(std::string_view plain, unsigned char* out) const {
  unsigned char* nonce = out;
  unsigned char* cipherText = nonce + kNonceBytes;
  unsigned char* tag = cipherText + plain.size();
  if (RAND_bytes(nonce, kNonceBytes) != 1) return false;
  CipherContext ctx(EVP_CIPHER_CTX_new());
  int length = 0;
  const auto* key = reinterpret_cast<const unsigned char*>(key_.data());
  return ctx && EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key, nonce) == 1 &&
         EVP_EncryptUpdate(ctx.get(), cipherText, &length, reinterpret_cast<const unsigned char*>(plain.data()),
                           static_cast<int>(plain.size())) == 1 &&
         EVP_EncryptFinal_ex(ctx.get(), cipherText + length, &length) == 1 &&
         EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagBytes, tag) == 1;
}

std::optional<std::string> SecretSealer::Decrypt(const unsigned char* sealed, size_t plainLength) const {
  const unsigned char* nonce = sealed;
  const unsigned char* cipherText = nonce + kNonceBytes;
  unsigned char tag[kTagBytes];
  std::memcpy(tag, cipherText + plainLength, kTagBytes);
  std::string plain(plainLength, '\0');
  CipherContext ctx(EVP_CIPHER_CTX_new());
  int length = 0;
  const auto* key = reinterpret_cast<const unsigned char*>(key_.data());
  if (!ctx || EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key, nonce) != 1 ||
      EVP_DecryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(plain.data()), &length, cipherText,
                        static_cast<int>(plainLength)) != 1 ||
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagBytes, tag) != 1 ||
      EVP_DecryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(plain.data()) + length, &length) != 1) {
    return std::nullopt;  // another key, or the sealed bytes were altered
  }
  return plain;
}

bool SecretSealer::Fits(std::wstring_view text, size_t units) {
  const size_t plainBytes = WideToUtf8(text).size();
  return plainBytes <= kMaxFieldPlainBytes &&
         kFieldHeaderBytes + kNonceBytes + plainBytes + kTagBytes <= units * sizeof(wchar_t);
}

bool SecretSealer::Seal(std::wstring_view text, wchar_t* field, size_t units) const {
  std::memset(field, 0, units * sizeof(wchar_t));
  if (!Fits(text, units)) return false;
  const std::string plain = WideToUtf8(text);
  unsigned char sealed[kFieldHeaderBytes + kNonceBytes + kMaxFieldPlainBytes + kTagBytes] = {};
  sealed[0] = 0xFF;  // the mark U+FFFF, little-endian
  sealed[1] = 0xFF;
  sealed[2] = static_cast<unsigned char>(plain.size());
  if (!Encrypt(plain, sealed + kFieldHeaderBytes)) return false;
  std::memcpy(field, sealed, kFieldHeaderBytes + kNonceBytes + plain.size() + kTagBytes);
  return true;
}

std::optional<std::wstring> SecretSealer::Open(const wchar_t* field, size_t units) const {
  const size_t fieldBytes = units * sizeof(wchar_t);
  if (!IsSealed(field, units) || fieldBytes < kFieldHeaderBytes + kNonceBytes + kTagBytes) return std::nullopt;
  const auto* bytes = reinterpret_cast<const unsigned char*>(field);
  const size_t plainLength = bytes[2];
  if (kFieldHeaderBytes + kNonceBytes + plainLength + kTagBytes > fieldBytes) return std::nullopt;
  std::optional<std::string> plain = Decrypt(bytes + kFieldHeaderBytes, plainLength);
  if (!plain) return std::nullopt;
  return Utf8ToWide(*plain);
}

std::optional<std::string> SecretSealer::SealToText(std::wstring_view text) const {
  const std::string plain = WideToUtf8(text);
  std::string sealed(kNonceBytes + plain.size() + kTagBytes, '\0');
  if (!Encrypt(plain, reinterpret_cast<unsigned char*>(sealed.data()))) return std::nullopt;
  return Base64EncodeString(sealed);
}

std::optional<std::wstring> SecretSealer::OpenText(std::string_view sealedText) const {
  const std::string sealed = Base64DecodeString(sealedText);
  if (sealed.size() < kNonceBytes + kTagBytes) return std::nullopt;
  std::optional<std::string> plain =
      Decrypt(reinterpret_cast<const unsigned char*>(sealed.data()), sealed.size() - kNonceBytes - kTagBytes);
  if (!plain) return std::nullopt;
  return Utf8ToWide(*plain);
}

}  // namespace ludorax
