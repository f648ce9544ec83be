// Splitting, code-page conversions, lower-casing and percent coding.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>

#include "shared/TextHelpers.h"

using namespace ludorax;
using Wide = std::vector<std::wstring>;
using Narrow = std::vector<std::string>;

TEST(Split, CStringDropsOnlyTheEmptyTailAfterAFinalSeparator) {
  struct Case {
    const char* name;
    const wchar_t* text;
    const wchar_t* separator;
    Wide pieces;
  } cases[] = {
      {"trailing separator", L"a,b,", L",", {L"a", L"b"}},
      {"no trailing separator", L"a,b", L",", {L"a", L"b"}},
      {"empty text", L"", L",", {L""}},
      {"only a separator", L",", L",", {L""}},
      {"empty piece inside", L"a,,b", L",", {L"a", L"", L"b"}},
      {"leading separator", L",a", L",", {L"", L"a"}},
      {"separator matched whole", L"a::b:c", L"::", {L"a", L"b:c"}},
      {"null separator", L"a,b", nullptr, {L"a,b"}},
      {"no separator found", L"abc", L",", {L"abc"}},
  };
  for (const Case& c : cases) {
    Wide pieces = {L"left over"};  // cleared first
    SplitCString(c.text, c.separator, pieces);
    EXPECT_EQ(pieces, c.pieces) << c.name;
  }
}

TEST(Split, WStringAlwaysAddsTheRest) {
  struct Case {
    const char* name;
    const wchar_t* text;
    const wchar_t* separator;
    Wide pieces;
  } cases[] = {
      {"trailing separator", L"a,b,", L",", {L"a", L"b", L""}},
      {"empty text", L"", L",", {L""}},
      {"separator matched whole", L"a::b:c", L"::", {L"a", L"b:c"}},
      {"empty separator", L"a,b", L"", {L"a,b"}},
  };
  for (const Case& c : cases) {
    Wide pieces = {L"kept"};  // appended to
    SplitWString(c.text, c.separator, pieces);
    Wide expected = {L"kept"};
    expected.insert(expected.end(), c.pieces.begin(), c.pieces.end());
    EXPECT_EQ(pieces, expected) << c.name;
  }
}

TEST(Split, StringEndsAPieceAtAnySeparatorCharacter) {
  struct Case {
    const char* name;
    const char* text;
    const char* separator;
    Narrow pieces;
  } cases[] = {
      {"one character", "a|b|", "|", {"a", "b", ""}},
      {"empty text", "", "|", {""}},
      // The search resumes after as many characters as the separator has.
      {"any character of the set", "a;,b", ",;", {"a", "b"}},
      {"skips the separator's length", "a,;b", ",;", {"a", "b"}},
      {"skip past the end", "ab,", ",;", {"ab", ""}},
      {"empty separator", "a|b", "", {"a|b"}},
  };
  for (const Case& c : cases) {
    Narrow pieces;
    SplitString(c.text, c.separator, pieces);
    EXPECT_EQ(pieces, c.pieces) << c.name;
  }
}

TEST(Split, TokenValueIsTheTextAfterTheFirstKey) {
  struct Case {
    const wchar_t* token;
    const wchar_t* key;
    const wchar_t* value;
  } cases[] = {
      {L" h=12", L"h", L"12"},     {L"tid=7", L"tid", L"7"},  {L"tid=7", L"h", L""},
      {L"hide=1", L"h", L""},      {L"h=1h=2", L"h", L"1h=2"}, {L"ptid=5", L"tid", L"5"},
      {L"h=", L"h", L""},          {L"", L"p", L""},
  };
  for (const Case& c : cases) EXPECT_EQ(GetTokenValue(c.token, c.key), c.value) << c.token << " " << c.key;
}

TEST(Convert, Utf8RoundTripsEveryPlane) {
  const std::wstring wide = L"Ludorax \u4E2D\u6587 \u00E9 \U0001F600";
  const std::string utf8 = "Ludorax \xE4\xB8\xAD\xE6\x96\x87 \xC3\xA9 \xF0\x9F\x98\x80";
  EXPECT_EQ(WideToUtf8(wide), utf8);
  EXPECT_EQ(Utf8ToWide(utf8), wide);
  EXPECT_EQ(WideToUtf8(static_cast<const wchar_t*>(nullptr)), "");
  EXPECT_EQ(Utf8ToWide(static_cast<const char*>(nullptr)), L"");
  EXPECT_EQ(Utf8ToWide(""), L"");
  EXPECT_EQ(Utf8ToAnsi(static_cast<const char*>(nullptr)), "");
  // Broken UTF-8 becomes the replacement character instead of being dropped silently.
  EXPECT_EQ(Utf8ToWide("a\xFF"), L"a\uFFFD");
}

// The ANSI forms follow the process code page; the suite runs once in the default
// locale and once under zh_CN, where the system's Chinese texts are code page 936.
TEST(Convert, AnsiFollowsTheProcessCodePage) {
  const UINT acp = ::GetACP();
  if (const char* expected = std::getenv("LUDORAX_EXPECT_ACP")) {
    ASSERT_EQ(acp, static_cast<UINT>(std::atoi(expected))) << "the locale did not reach Wine";
  }
  struct Case {
    UINT codePage;
    const wchar_t* wide;
    const char* ansi;
  } cases[] = {
      {936, L"\u4E2D\u6587", "\xD6\xD0\xCE\xC4"},            // 中文 in GBK
      {936, L"\u9009\u62E9\u76EE\u5F55", "\xD1\xA1\xD4\xF1\xC4\xBF\xC2\xBC"},  // 选择目录
      {1252, L"caf\u00E9", "caf\xE9"},
      {acp, L"plain ASCII", "plain ASCII"},
  };
  int checked = 0;
  for (const Case& c : cases) {
    if (c.codePage != acp) continue;
    ++checked;
    EXPECT_EQ(WideToAnsi(c.wide), c.ansi) << acp;
    EXPECT_EQ(AnsiToWide(c.ansi), c.wide) << acp;
    EXPECT_STREQ(WideToAnsiAlloc(c.wide).get(), c.ansi);
    EXPECT_STREQ(AnsiToWideAlloc(c.ansi).get(), c.wide);
    EXPECT_EQ(Utf8ToAnsi(WideToUtf8(c.wide)), c.ansi);
    EXPECT_EQ(AnsiToUtf8(c.ansi), WideToUtf8(c.wide));
  }
  EXPECT_GE(checked, 1);
  EXPECT_STREQ(WideToAnsiAlloc(nullptr).get(), "");
  EXPECT_STREQ(AnsiToWideAlloc(nullptr).get(), L"");
}

TEST(Convert, CharactersWithoutAnsiFormBecomeTheDefaultCharacter) {
  CPINFO info{};
  ASSERT_TRUE(::GetCPInfo(CP_ACP, &info));
  const std::string defaultChar(reinterpret_cast<const char*>(info.DefaultChar));
  // U+0E01 (Thai) has no form in 936 or 1252.
  EXPECT_EQ(Utf8ToAnsi("a\xE0\xB8\x81"
                       "b"),
            "a" + defaultChar + "b");
}

TEST(Convert, ToLowerCopyLowersLettersBeyondAscii) {
  const std::wstring text = L"HTTP://Host/PATH \u00C4\u00C9 \u4E2D";
  EXPECT_EQ(ToLowerCopy(text), L"http://host/path \u00E4\u00E9 \u4E2D");
  EXPECT_EQ(text, L"HTTP://Host/PATH \u00C4\u00C9 \u4E2D");  // a copy
  EXPECT_EQ(ToLowerCopy(L""), L"");
}

TEST(PercentCoding, EncodeKeepsQueryCharacters) {
  struct Case {
    std::string text, encoded;
  } cases[] = {
      {"a b", "a%20b"},
      {"a/b", "a%2Fb"},
      {"AZaz09&=-_.~?", "AZaz09&=-_.~?"},
      {"k=v&x=1 2", "k=v&x=1%202"},
      {"+%#:@!", "%2B%25%23%3A%40%21"},
      {"\xE4\xB8\xAD", "%E4%B8%AD"},  // bytes above 0x7F, upper-case digits
      {std::string("\0\n", 2), "%00%0A"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(UrlEncode(c.text), c.encoded) << c.text;
}

TEST(PercentCoding, DecodeTakesEitherCaseAndStopsAtTheEnd) {
  struct Case {
    std::string text, decoded;
  } cases[] = {
      {"%41", "A"},
      {"%0a%0A", "\n\n"},
      {"%2f%2F", "//"},
      {"a+b", "a b"},
      {"%E4%b8%ad", "\xE4\xB8\xAD"},
      {"%", "%"},        // never read past the end
      {"ab%4", "ab%4"},
      {"%G1x", "%G1x"},  // not hexadecimal: copied
      {"%%41", "%A"},
      {"100%", "100%"},
  };
  for (const Case& c : cases) EXPECT_EQ(UrlDecode(c.text), c.decoded) << c.text;
}

TEST(PercentCoding, RoundTripsEveryByte) {
  std::string all;
  for (int i = 0; i < 256; ++i) all.push_back(static_cast<char>(i));
  EXPECT_EQ(UrlDecode(UrlEncode(all)), all);
}
