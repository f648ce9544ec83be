// MD5 against RFC 1321's vectors, in every form: buffers, the streaming object and files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "shared/TextHelpers.h"
#include "shared/Md5.h"
#include "tests/shared/TempFolder.h"

using namespace ludorax;

namespace {

struct Vector {
  const char* input;
  const char* digest;
};
const Vector kRfc1321[] = {
    {"", "d41d8cd98f00b204e9800998ecf8427e"},
    {"a", "0cc175b9c0f1b6a831c399e269772661"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
    {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57edf4a22be3c955ac49da2e2107b67a"},
};

// Several megabytes whose digest was computed independently, with an odd tail.
std::string LargeData() {
  std::string data(5 * 1024 * 1024 + 37, '\0');
  for (size_t i = 0; i < data.size(); ++i) data[i] = char(((i * 131 + 7) >> 3) & 0xFF);
  return data;
}
constexpr char kLargeDigest[] = "503b8523ca7a27b72eb5d38efa935d00";

}  // namespace

TEST(Md5, BufferVectors) {
  for (const Vector& v : kRfc1321) {
    char out[kMd5HexBufferSize];
    EXPECT_EQ(Md5OfBuffer(v.input, std::strlen(v.input), out), 0) << v.input;
    EXPECT_STREQ(out, v.digest) << v.input;
  }
}

TEST(Md5, StreamingObjectInUnevenPiecesAndRepeatedDigest) {
  for (const Vector& v : kRfc1321) {
    CMd5 md5;
    size_t n = std::strlen(v.input);
    for (size_t at = 0, step = 1; at < n; at += step, step = step * 2 + 1) {
      md5.Update(v.input + at, std::min(step, n - at));
    }
    EXPECT_EQ(md5.HexDigest(), v.digest) << v.input;
    EXPECT_EQ(md5.HexDigest(), v.digest) << "second call without an update";
  }
  // An update after a digest continues the same stream.
  CMd5 md5;
  md5.Update("message ", 8);
  md5.HexDigest();
  md5.Update("digest", 6);
  EXPECT_EQ(md5.HexDigest(), "f96b697d7cb7938d525a2f31aaf161d0");
}

TEST(Md5, BufferFailuresLeaveOutputAlone) {
  char out[kMd5HexBufferSize] = "untouched";
  EXPECT_EQ(Md5OfBuffer(nullptr, 0, out), 1);
  EXPECT_STREQ(out, "untouched");

  SYSTEM_INFO info;
  ::GetSystemInfo(&info);
  void* page = ::VirtualAlloc(nullptr, info.dwPageSize, MEM_COMMIT | MEM_RESERVE, PAGE_NOACCESS);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(Md5OfBuffer(static_cast<const char*>(page), 16, out), 1);
  EXPECT_STREQ(out, "untouched");
  ::VirtualFree(page, 0, MEM_RELEASE);
}

TEST(Md5, Files) {
  TempFolder folder;
  std::string large = LargeData();
  struct Case {
    const wchar_t* name;
    std::string bytes;
    const char* digest;
  } cases[] = {
      {L"empty.bin", "", "d41d8cd98f00b204e9800998ecf8427e"},
      {L"exactly-1024.bin", std::string(1024, 'x'), nullptr},
      {L"abc.bin", "abc", "900150983cd24fb0d6963f7d28e17f72"},
      {L"large.bin", large, kLargeDigest},
  };
  for (const Case& c : cases) {
    std::wstring path = folder.Write(c.name, c.bytes);
    char expected[kMd5HexBufferSize];
    ASSERT_EQ(Md5OfBuffer(c.bytes.data(), c.bytes.size(), expected), 0);
    if (c.digest) {
      EXPECT_STREQ(expected, c.digest);
    }
    EXPECT_EQ(Md5HexOfFile(path), std::wstring(expected, expected + 32)) << path;
    char out[kMd5HexBufferSize];
    EXPECT_EQ(Md5OfFile(WideToAnsi(path).c_str(), out), 0);
    EXPECT_STREQ(out, expected);
  }
}

TEST(Md5, FilesThatCannotBeRead) {
  TempFolder folder;
  std::wstring locked = folder.Write(L"locked.bin", "some bytes");
  // Held open without sharing: it exists, but nobody else can open it.
  HANDLE holder = ::CreateFileW(locked.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(holder, INVALID_HANDLE_VALUE);
  const std::wstring unreadable[] = {locked, folder.File(L"missing.bin"), folder.Path()};
  for (const std::wstring& path : unreadable) {
    EXPECT_EQ(Md5HexOfFile(path), L"") << path;
    EXPECT_FALSE(FileMatchesMd5(path, L"d41d8cd98f00b204e9800998ecf8427e")) << path;  // not the digest of no bytes
    char out[kMd5HexBufferSize] = "untouched";
    EXPECT_EQ(Md5OfFile(WideToAnsi(path).c_str(), out), 1) << path;
    EXPECT_STREQ(out, "untouched");
  }
  ::CloseHandle(holder);
  EXPECT_EQ(Md5OfFile(nullptr, nullptr), 1);
}

TEST(Md5, AFileMatchesItsDigestInEitherCase) {
  TempFolder folder;
  const std::wstring path = folder.Write(L"abc.bin", "abc");
  const struct {
    const wchar_t* expected;
    bool matches;
  } cases[] = {
      {L"900150983cd24fb0d6963f7d28e17f72", true},
      {L"900150983CD24FB0D6963F7D28E17F72", true},
      {L"900150983cd24fb0d6963f7d28e17f73", false},
      {L"900150983cd24fb0d6963f7d28e17f7", false},
      {L"900150983cd24fb0d6963f7d28e17f72 ", false},
      {L"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(FileMatchesMd5(path, c.expected), c.matches) << c.expected;
}

TEST(Md5, OnlyThirtyTwoHexDigitsAreADigest) {
  const struct {
    const wchar_t* text;
    bool digest;
  } cases[] = {
      {L"0123456789abcdefABCDEF0123456789", true},
      {L"0123456789abcdef0123456789abcde", false},    // 31
      {L"0123456789abcdef0123456789abcdef0", false},  // 33
      {L"0123456789abcdef0123456789abcdeg", false},
      {L"..\\..\\windows\\system32\\x.dll0000", false},
      {L"\xFF10" L"123456789abcdef0123456789abcdef", false},  // a full-width digit
      {L"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsHexDigest(c.text), c.digest) << c.text;
}
