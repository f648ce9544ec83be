#include "shared/TextCipher.h"

#include <openssl/crypto.h>
#include <openssl/des.h>

#include <cstring>
#include <vector>

#include "shared/DeploymentSettings.h"
#include "shared/TextHelpers.h"

namespace ludorax {
namespace {

constexpr size_t kBlock = 8;

class KeySchedule {
 public:
  explicit KeySchedule(std::string_view key) {
    DES_cblock block = {};
    std::memcpy(block, key.data(), key.size() < kBlock ? key.size() : kBlock);
    DES_set_key_unchecked(&block, &schedule_);
    OPENSSL_cleanse(block, sizeof(block));
  }
  ~KeySchedule() { OPENSSL_cleanse(&schedule_, sizeof(schedule_)); }
  KeySchedule(const KeySchedule&) = delete;
  KeySchedule& operator=(const KeySchedule&) = delete;

  void Run(const unsigned char* in, unsigned char* out, int direction) {
    DES_cblock input, output;
    std::memcpy(input, in, kBlock);
    DES_ecb_encrypt(&input, &output, &schedule_, direction);
    std::memcpy(out, output, kBlock);
  }

 private:
  DES_key_schedule schedule_;
};

}  // namespace

std::wstring DesEncryptToHex(const char* text, std::string_view key) {
  if (text == nullptr) return {};
  size_t n = std::strlen(text);
  size_t pad = kBlock - n % kBlock;  // always 1 to 8 bytes, a whole block for aligned texts
  std::vector<unsigned char> plain(text, text + n);
  plain.insert(plain.end(), pad, static_cast<unsigned char>(pad));

  KeySchedule schedule(key);
  // Sized from the input: a fixed text buffer would cap the plaintext at 47 bytes.
  std::wstring hex;
  hex.reserve(plain.size() * 2);
  static const wchar_t kHex[] = L"0123456789ABCDEF";
  unsigned char cipher[kBlock];
  for (size_t at = 0; at < plain.size(); at += kBlock) {
    schedule.Run(plain.data() + at, cipher, DES_ENCRYPT);
    for (unsigned char b : cipher) {
      hex.push_back(kHex[b >> 4]);
      hex.push_back(kHex[b & 0x0F]);
    }
  }
  OPENSSL_cleanse(plain.data(), plain.size());
  return hex;
}

std::wstring DesDecryptBytes(const unsigned char* bytes, size_t length, std::string_view key) {
  if (bytes == nullptr || length == 0) return {};
  KeySchedule schedule(key);
  std::vector<unsigned char> plain((length + kBlock - 1) / kBlock * kBlock);
  for (size_t at = 0; at < length; at += kBlock) {
    unsigned char block[kBlock] = {};  // a short tail is zero-filled to a whole block
    std::memcpy(block, bytes + at, length - at < kBlock ? length - at : kBlock);
    schedule.Run(block, plain.data() + at, DES_DECRYPT);
  }
  size_t end = 0;
  while (end < plain.size() && plain[end] != 0) ++end;
  std::wstring text = AnsiToWide(std::string(plain.begin(), plain.begin() + end));
  OPENSSL_cleanse(plain.data(), plain.size());
  return text;
}

std::wstring DesEncryptToHex(const char* text) { return DesEncryptToHex(text, TextCipherKey()); }

std::wstring DesDecryptBytes(const unsigned char* bytes, size_t length) {
  return DesDecryptBytes(bytes, length, TextCipherKey());
}

}  // namespace ludorax
