// Formats from a file are filled only when their conversions fit the caller's arguments.
#include <gtest/gtest.h>

#include "shared/CheckedFormat.h"

using namespace ludorax;

TEST(CheckedFormat, Accepted) {
  struct Case {
    const wchar_t* format;
    std::initializer_list<FormatArg> args;
    const wchar_t* text;
  } cases[] = {
      {L"http://h/g?gameid=%d&serverid=%d", {12, 3}, L"http://h/g?gameid=12&serverid=3"},
      {L"v=%s&t=%I64d", {L"3000", 1700000000123LL}, L"v=3000&t=1700000000123"},
      {L"uid=%llu", {18446744073709551615ULL}, L"uid=18446744073709551615"},
      {L"%u", {-1}, L"4294967295"},
      {L"%02d:%-3d|%x%X", {7, 5, 255, 255}, L"07:5  |ffFF"},
      {L"[%4s][%-4s][%.2ls]", {L"ab", L"ab", L"abc"}, L"[  ab][ab  ][ab]"},
      {L"100%% sure", {}, L"100% sure"},
      {L"no conversions", {1, L"unused"}, L"no conversions"},
      {L"", {}, L""},
      {L"%ld", {long(-4)}, L"-4"},
  };
  for (const Case& c : cases) {
    auto text = FormatChecked(c.format, c.args);
    ASSERT_TRUE(text.has_value()) << c.format;
    EXPECT_EQ(*text, c.text) << c.format;
  }
}

TEST(CheckedFormat, Refused) {
  struct Case {
    const wchar_t* format;
    std::initializer_list<FormatArg> args;
  } cases[] = {
      {L"%s", {5}},                 // text conversion, integer given
      {L"%d", {L"5"}},              // integer conversion, text given
      {L"%d&%d", {1}},              // one conversion too many
      {L"%d", {}},
      {L"%d", {1LL}},               // 64-bit value without the 64-bit size
      {L"%I64d", {1}},              // 64-bit size, 32-bit value
      {L"%n", {1}},
      {L"%*d", {1, 2}},
      {L"%f", {1}},
      {L"%c", {65}},
      {L"%p", {1}},
      {L"%hs", {L"x"}},
      {L"%hd", {1}},
      {L"%1$d", {1}},
      {L"%999d", {1}},              // width beyond the bound
      {L"%.999s", {L"x"}},
      {L"ends with %", {}},
  };
  for (const Case& c : cases) EXPECT_FALSE(FormatChecked(c.format, c.args).has_value()) << c.format;
}
