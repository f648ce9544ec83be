// Base64: the padding rules on both sides and the decoder's error cases.
#include <gtest/gtest.h>

#include <cstring>

#include "shared/Base64.h"

using namespace ludorax;

TEST(Base64, EncodePadsTheLastGroup) {
  struct Case {
    std::string bytes, text;
  } cases[] = {
      {"", ""},
      {"a", "YQ=="},
      {"ab", "YWI="},
      {"abc", "YWJj"},
      {"foobar", "Zm9vYmFy"},
      {"fooba", "Zm9vYmE="},
      {std::string("\xFB\xFF\x00", 3), "+/8A"},  // the last two letters of the alphabet
  };
  for (const Case& c : cases) {
    char out[32];
    std::memset(out, 'x', sizeof out);
    EXPECT_EQ(Base64Encode(c.bytes.data(), c.bytes.size(), out), c.text.size());
    EXPECT_STREQ(out, c.text.c_str());  // zero-terminated
    EXPECT_STREQ(Base64EncodeAlloc(c.bytes.data(), c.bytes.size()).get(), c.text.c_str());
    EXPECT_EQ(Base64EncodeString(c.bytes), c.text);
  }
}

TEST(Base64, DecodeRules) {
  struct Case {
    const char* name;
    std::string text;
    bool ok;
    std::string bytes;
  } cases[] = {
      {"full group", "YWJj", true, "abc"},
      {"two pending then padding", "YQ==", true, "a"},
      {"three pending then padding", "YWI=", true, "ab"},
      {"pending without padding is dropped", "YQ", true, ""},
      {"partial tail dropped", "YWJjYQ", true, "abc"},
      {"padding after one pending fails", "Y=", false, ""},
      {"padding after one pending, late", "YWJjY=", false, "abc"},
      {"first padding ends the data", "YQ==YWJj", true, "a"},
      {"padding alone", "=", true, ""},
      {"line breaks and spaces skipped", "Y W\r\nJ\tj", true, "abc"},
      {"other characters skipped", "Y-W_J*j", true, "abc"},
      {"empty", "", true, ""},
  };
  for (const Case& c : cases) {
    unsigned char out[32];
    size_t written = 99;
    EXPECT_EQ(Base64Decode(c.text.data(), c.text.size(), out, &written), c.ok) << c.name;
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out), written), c.bytes) << c.name;

    std::unique_ptr<unsigned char[]> alloc;
    const size_t n = Base64DecodeAlloc(c.text.size(), c.text.data(), alloc);
    if (c.ok) {
      ASSERT_NE(alloc, nullptr) << c.name;
      EXPECT_EQ(std::string(reinterpret_cast<char*>(alloc.get()), n), c.bytes) << c.name;
      EXPECT_EQ(Base64DecodeString(c.text), c.bytes) << c.name;
    } else {
      EXPECT_EQ(n, 0u) << c.name;
      EXPECT_EQ(alloc, nullptr) << c.name;
      EXPECT_EQ(Base64DecodeString(c.text), "") << c.name;
    }
  }
}

// Every byte value at every tail length survives the round trip, and the decoder never
// writes more than the buffer size it asks for.
TEST(Base64, RoundTripStaysInsideTheBuffer) {
  std::string bytes;
  for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<char>(255 - i));
  for (size_t length = 0; length <= bytes.size(); length += (length < 12 ? 1 : 61)) {
    const std::string part = bytes.substr(0, length);
    const std::string text = Base64EncodeString(part);
    EXPECT_EQ(text.size(), Base64EncodedLength(length));
    std::string buffer(Base64DecodeBufferSize(text.size()) + 8, '\x5A');
    size_t written = 0;
    ASSERT_TRUE(Base64Decode(text.data(), text.size(), reinterpret_cast<unsigned char*>(buffer.data()), &written));
    EXPECT_EQ(buffer.substr(0, written), part);
    EXPECT_EQ(buffer.substr(Base64DecodeBufferSize(text.size())), std::string(8, '\x5A'));
  }
}
