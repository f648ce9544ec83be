#include "shared/Md5.h"

#include <windows.h>
#include <share.h>

#include <cstdio>
#include <cstring>
#include <memory>

namespace ludorax {
namespace {

constexpr size_t kFileChunk = 1024;

constexpr uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};
constexpr int kShift[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                            5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                            4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                            6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};

uint32_t RotateLeft(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

void Transform(uint32_t state[4], const unsigned char block[64]) {
  uint32_t m[16];
  for (int i = 0; i < 16; ++i) {
    m[i] = uint32_t(block[i * 4]) | uint32_t(block[i * 4 + 1]) << 8 | uint32_t(block[i * 4 + 2]) << 16 |
           uint32_t(block[i * 4 + 3]) << 24;
  }
  uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
  for (int i = 0; i < 64; ++i) {
    uint32_t f;
    int g;
    if (i < 16) {
      f = (b & c) | (~b & d);
      g = i;
    } else if (i < 32) {
      f = (d & b) | (~d & c);
      g = (5 * i + 1) % 16;
    } else if (i < 48) {
      f = b ^ c ^ d;
      g = (3 * i + 5) % 16;
    } else {
      f = c ^ (b | ~d);
      g = (7 * i) % 16;
    }
    uint32_t next = b + RotateLeft(a + f + kSine[i] + m[g], kShift[i]);
    a = d;
    d = c;
    c = b;
    b = next;
  }
  state[0] += a;
  state[1] += b;
  state[2] += c;
  state[3] += d;
}

// An unreadable buffer must fail the digest instead of faulting the process; g++ has no
// __try, so the range is checked page by page before it is read.
bool IsReadableRange(const void* data, size_t length) {
  const auto* p = static_cast<const unsigned char*>(data);
  const unsigned char* end = p + length;
  while (p < end) {
    MEMORY_BASIC_INFORMATION info{};
    if (::VirtualQuery(p, &info, sizeof(info)) == 0 || info.State != MEM_COMMIT) return false;
    const DWORD readable = PAGE_READONLY | PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READ |
                           PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;
    if ((info.Protect & readable) == 0 || (info.Protect & (PAGE_GUARD | PAGE_NOACCESS)) != 0) return false;
    p = static_cast<const unsigned char*>(info.BaseAddress) + info.RegionSize;
  }
  return true;
}

struct FileCloser {
  void operator()(FILE* f) const noexcept { std::fclose(f); }
};
using UniqueStdFile = std::unique_ptr<FILE, FileCloser>;

// Feeds the whole stream into the context; false on a read error.
bool DigestStream(FILE* file, Md5Context* context) {
  unsigned char chunk[kFileChunk];
  for (;;) {
    size_t got = std::fread(chunk, 1, sizeof(chunk), file);
    if (got > 0) Md5Update(context, chunk, got);
    if (got < sizeof(chunk)) return std::ferror(file) == 0;
  }
}

}  // namespace

void Md5Init(Md5Context* context) {
  context->state[0] = 0x67452301;
  context->state[1] = 0xEFCDAB89;
  context->state[2] = 0x98BADCFE;
  context->state[3] = 0x10325476;
  context->count[0] = context->count[1] = 0;
  std::memset(context->buffer, 0, sizeof(context->buffer));
}

void Md5Update(Md5Context* context, const void* bytes, size_t length) {
  const auto* input = static_cast<const unsigned char*>(bytes);
  size_t used = (context->count[0] >> 3) & 0x3F;
  uint64_t bits = (uint64_t(context->count[1]) << 32 | context->count[0]) + uint64_t(length) * 8;
  context->count[0] = uint32_t(bits);
  context->count[1] = uint32_t(bits >> 32);

  if (used > 0) {
    size_t take = 64 - used;
    if (length < take) {
      std::memcpy(context->buffer + used, input, length);
      return;
    }
    std::memcpy(context->buffer + used, input, take);
    Transform(context->state, context->buffer);
    input += take;
    length -= take;
  }
  for (; length >= 64; input += 64, length -= 64) Transform(context->state, input);
  if (length > 0) std::memcpy(context->buffer, input, length);
}

void Md5Final(Md5Context* context, unsigned char digest[kMd5DigestSize]) {
  unsigned char length_bytes[8];
  for (int i = 0; i < 4; ++i) {
    length_bytes[i] = static_cast<unsigned char>(context->count[0] >> (8 * i));
    length_bytes[i + 4] = static_cast<unsigned char>(context->count[1] >> (8 * i));
  }
  static const unsigned char kPadding[64] = {0x80};
  size_t used = (context->count[0] >> 3) & 0x3F;
  size_t pad = used < 56 ? 56 - used : 120 - used;
  Md5Update(context, kPadding, pad);
  Md5Update(context, length_bytes, sizeof(length_bytes));
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) digest[i * 4 + j] = static_cast<unsigned char>(context->state[i] >> (8 * j));
  }
  ::SecureZeroMemory(context, sizeof(*context));
}

void Md5ToHex(char out[kMd5HexBufferSize], const unsigned char digest[kMd5DigestSize]) {
  static const char kHex[] = "0123456789abcdef";
  for (size_t i = 0; i < kMd5DigestSize; ++i) {
    out[i * 2] = kHex[digest[i] >> 4];
    out[i * 2 + 1] = kHex[digest[i] & 0x0F];
  }
  out[kMd5DigestSize * 2] = '\0';
}

int Md5OfBuffer(const char* data, size_t length, char out[kMd5HexBufferSize]) {
  if (data == nullptr || out == nullptr || !IsReadableRange(data, length)) return 1;
  Md5Context context;
  Md5Init(&context);
  Md5Update(&context, data, length);
  unsigned char digest[kMd5DigestSize];
  Md5Final(&context, digest);
  Md5ToHex(out, digest);
  return 0;
}

int Md5OfFile(const char* path, char out[kMd5HexBufferSize]) {
  if (path == nullptr || out == nullptr) return 1;
  UniqueStdFile file(std::fopen(path, "rb"));
  if (!file) return 1;
  Md5Context context;
  Md5Init(&context);
  if (!DigestStream(file.get(), &context)) return 1;
  unsigned char digest[kMd5DigestSize];
  Md5Final(&context, digest);
  Md5ToHex(out, digest);
  return 0;
}

std::wstring Md5HexOfFile(const std::wstring& path) {
  // A file that exists but cannot be read has no digest: an empty-data digest here would
  // let a download check pass on a file nobody could read.
  UniqueStdFile file(::_wfsopen(path.c_str(), L"rb", _SH_DENYNO));
  if (!file) return {};
  Md5Context context;
  Md5Init(&context);
  if (!DigestStream(file.get(), &context)) return {};
  unsigned char digest[kMd5DigestSize];
  Md5Final(&context, digest);
  char hex[kMd5HexBufferSize];
  Md5ToHex(hex, digest);
  return std::wstring(hex, hex + kMd5HexLength);  // hex digits are ASCII in every code page
}

bool FileMatchesMd5(const std::wstring& path, std::wstring_view expectedHex) {
  const std::wstring digest = Md5HexOfFile(path);  // lower case
  if (digest.empty() || digest.size() != expectedHex.size()) return false;
  for (size_t i = 0; i < digest.size(); ++i) {
    const wchar_t c = expectedHex[i];
    if (digest[i] != (c >= L'A' && c <= L'F' ? static_cast<wchar_t>(c - L'A' + L'a') : c)) return false;
  }
  return true;
}

bool IsHexDigest(std::wstring_view text) {
  if (text.size() != kMd5HexLength) return false;
  for (wchar_t c : text) {
    const bool hex = (c >= L'0' && c <= L'9') || (c >= L'a' && c <= L'f') || (c >= L'A' && c <= L'F');
    if (!hex) return false;
  }
  return true;
}

CMd5::CMd5() { Md5Init(&context_); }

void CMd5::Update(const void* bytes, size_t length) {
  Md5Update(&context_, bytes, length);
  finalised_ = false;
}

std::string CMd5::HexDigest() {
  if (!finalised_) {
    finalised_ = true;
    Md5Context copy = context_;  // finalise a copy so that later updates continue the stream
    Md5Final(&copy, digest_);
  }
  char hex[kMd5HexBufferSize];
  Md5ToHex(hex, digest_);
  return hex;
}

}  // namespace ludorax
