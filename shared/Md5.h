// MD5 digests (RFC 1321) as 32 lower-case hex characters: the streaming CMd5 that checks
// downloads, and plain functions over an Md5Context for buffers and files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace ludorax {

// Number of bytes a caller's hex buffer needs: 32 characters and a terminating zero.
inline constexpr size_t kMd5HexBufferSize = 33;
inline constexpr size_t kMd5DigestSize = 16;
// Characters of a hex digest.
inline constexpr size_t kMd5HexLength = kMd5DigestSize * 2;

struct Md5Context {
  uint32_t state[4];
  uint32_t count[2];  // bits taken in, low word first
  unsigned char buffer[64];
};

void Md5Init(Md5Context* context);
void Md5Update(Md5Context* context, const void* bytes, size_t length);
// Writes the digest and wipes the context.
void Md5Final(Md5Context* context, unsigned char digest[kMd5DigestSize]);
void Md5ToHex(char out[kMd5HexBufferSize], const unsigned char digest[kMd5DigestSize]);

// 0 on success, 1 on failure (a null or unreadable buffer); out is left untouched on failure.
int Md5OfBuffer(const char* data, size_t length, char out[kMd5HexBufferSize]);
// 0 on success, 1 when the file cannot be opened or read.
int Md5OfFile(const char* path, char out[kMd5HexBufferSize]);
// Hex digest of the file's bytes; empty when the file is missing or cannot be read whole.
std::wstring Md5HexOfFile(const std::wstring& path);

// Whether the file can be read whole and has the digest `expectedHex`; hex digits compare
// in either case.
bool FileMatchesMd5(const std::wstring& path, std::wstring_view expectedHex);

// Exactly 32 ASCII hexadecimal digits, either case: the only form of a digest that may name
// a file.
bool IsHexDigest(std::wstring_view text);

class CMd5 {
 public:
  CMd5();
  void Update(const void* bytes, size_t length);
  // Finalises on the first call after an update; later calls return the same text.
  std::string HexDigest();

 private:
  Md5Context context_;
  unsigned char digest_[kMd5DigestSize] = {};
  bool finalised_ = false;
};

}  // namespace ludorax
