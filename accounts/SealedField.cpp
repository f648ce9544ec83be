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
// mark (one code unit) + length byte + nonce + tag, before the sealed bytes themselves
constexpr size_t kOverheadBytes = 2 + 1 + kNonceBytes + kTagBytes;
constexpr wchar_t kDataDescription[] = L"Ludorax accounts";

struct CipherContextDeleter {
  void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter>;

struct LocalMemoryDeleter {
  void operator()(BYTE* p) const { ::LocalFree(p); }
};

}  // namespace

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

std::optional<SecretSealer> SecretSealer::FromProtected(std::string_view protectedKey) {
  const std::string blob = Base64DecodeString(protectedKey);
  if (blob.empty()) return std::nullopt;
  DATA_BLOB in{static_cast<DWORD>(blob.size()), reinterpret_cast<BYTE*>(const_cast<char*>(blob.data()))};
  DATA_BLOB out{};
  if (!::CryptUnprotectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out)) {
    return std::nullopt;
  }
  std::unique_ptr<BYTE, LocalMemoryDeleter> owned(out.pbData);
  if (out.cbData != kKeyBytes) return std::nullopt;
  return SecretSealer(std::string(reinterpret_cast<const char*>(out.pbData), out.cbData));
}

std::string SecretSealer::Protected() const {
  DATA_BLOB in{static_cast<DWORD>(key_.size()), reinterpret_cast<BYTE*>(const_cast<char*>(key_.data()))};
  DATA_BLOB out{};
  if (!::CryptProtectData(&in, kDataDescription, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out)) {
    return {};
  }
  std::unique_ptr<BYTE, LocalMemoryDeleter> owned(out.pbData);
  return Base64EncodeString(std::string_view(reinterpret_cast<const char*>(out.pbData), out.cbData));
}

bool SecretSealer::Seal(std::wstring_view text, wchar_t* field, size_t units) const {
  const size_t fieldBytes = units * sizeof(wchar_t);
  std::memset(field, 0, fieldBytes);
  const std::string plain = WideToUtf8(text);
  if (plain.size() > 255 || kOverheadBytes + plain.size() > fieldBytes) return false;

  unsigned char sealed[kOverheadBytes + 255] = {};
  sealed[0] = 0xFF;  // the mark U+FFFF, little-endian
  sealed[1] = 0xFF;
  sealed[2] = static_cast<unsigned char>(plain.size());
  unsigned char* nonce = sealed + 3;
  unsigned char* cipherText = nonce + kNonceBytes;
  unsigned char* tag = cipherText + plain.size();
  if (RAND_bytes(nonce, kNonceBytes) != 1) return false;

  CipherContext ctx(EVP_CIPHER_CTX_new());
  int length = 0;
  const auto* key = reinterpret_cast<const unsigned char*>(key_.data());
  if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key, nonce) != 1 ||
      EVP_EncryptUpdate(ctx.get(), cipherText, &length, reinterpret_cast<const unsigned char*>(plain.data()),
                        static_cast<int>(plain.size())) != 1 ||
      EVP_EncryptFinal_ex(ctx.get(), cipherText + length, &length) != 1 ||
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagBytes, tag) != 1) {
    return false;
  }
  std::memcpy(field, sealed, kOverheadBytes + plain.size());
  return true;
}

std::optional<std::wstring> SecretSealer::Open(const wchar_t* field, size_t units) const {
  const size_t fieldBytes = units * sizeof(wchar_t);
  if (!IsSealed(field, units) || fieldBytes < kOverheadBytes) return std::nullopt;
  const auto* bytes = reinterpret_cast<const unsigned char*>(field);
  const size_t plainLength = bytes[2];
  if (kOverheadBytes + plainLength > fieldBytes) return std::nullopt;
  const unsigned char* nonce = bytes + 3;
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
    return std::nullopt;  // another key, or the field was altered
  }
  return Utf8ToWide(plain);
}

}  // namespace ludorax
