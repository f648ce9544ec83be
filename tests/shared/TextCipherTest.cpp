// DES text enciphering: the portal's vectors, lengths around the block size, round trips
// and the key rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shared/DeploymentSettings.h"
#include "shared/TextCipher.h"

using namespace ludorax;

namespace {

std::vector<unsigned char> HexBytes(const std::wstring& hex) {
  std::vector<unsigned char> bytes;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) bytes.push_back(std::stoi(std::wstring(hex, i, 2), nullptr, 16));
  return bytes;
}

}  // namespace

TEST(TextCipher, KnownVectorsWithTheConfiguredKey) {
  // The test program has no config.xml beside it, so the key is the setting's default.
  EXPECT_EQ(GetDeploymentSetting(kTextCipherKey), L"Tozrukel");
  EXPECT_EQ(DesEncryptToHex(""), L"8C32DD86E0339587");
  EXPECT_EQ(DesEncryptToHex("abc"), L"A87BF2F4A18B152A");
}

TEST(TextCipher, LengthsAndRoundTrips) {
  struct Case {
    size_t plain;
    size_t hex;
  } cases[] = {{0, 16}, {7, 16}, {8, 32}, {47, 96}, {48, 112}, {200, 416}};
  for (const Case& c : cases) {
    std::string plain;
    for (size_t i = 0; i < c.plain; ++i) plain.push_back(char('a' + i % 26));
    std::wstring hex = DesEncryptToHex(plain.c_str(), "Tozrukel");
    ASSERT_EQ(hex.size(), c.hex) << c.plain;
    EXPECT_EQ(hex.find_first_not_of(L"0123456789ABCDEF"), std::wstring::npos);

    std::vector<unsigned char> cipher = HexBytes(hex);
    std::wstring back = DesDecryptBytes(cipher.data(), cipher.size(), "Tozrukel");
    // The padding stays: the plain text, then 1 to 8 bytes that each hold their count.
    size_t pad = 8 - c.plain % 8;
    ASSERT_EQ(back.size(), c.plain + pad) << c.plain;
    EXPECT_EQ(back.substr(0, c.plain), std::wstring(plain.begin(), plain.end()));
    EXPECT_EQ(back.substr(c.plain), std::wstring(pad, wchar_t(pad)));
  }
}

TEST(TextCipher, KeyIsZeroFilledOrCut) {
  EXPECT_EQ(DesEncryptToHex("secret", std::string("abc", 3)), DesEncryptToHex("secret", std::string("abc\0\0\0\0\0", 8)));
  EXPECT_EQ(DesEncryptToHex("secret", "TozrukelAndMore"), DesEncryptToHex("secret", "Tozrukel"));
  // DES ignores the low bit of each key byte, so the changed byte differs above it.
  EXPECT_NE(DesEncryptToHex("secret", "Tozrukex"), DesEncryptToHex("secret", "Tozrukel"));
}

TEST(TextCipher, DecipheringOddInput) {
  EXPECT_EQ(DesDecryptBytes(nullptr, 0, "Tozrukel"), L"");
  const unsigned char bytes[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  EXPECT_EQ(DesDecryptBytes(bytes, 0, "Tozrukel"), L"");
  // A partial last block is zero-filled and deciphered whole; no integrity check, no crash.
  std::wstring text = DesDecryptBytes(bytes, sizeof(bytes), "Tozrukel");
  EXPECT_LE(text.size(), 16u);
}
