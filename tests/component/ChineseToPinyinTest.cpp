// Chinese text to pinyin under the Chinese code page: the three modes, bytes that are no
// GB2312 character, and the table's telling rows of both levels.
#include <gtest/gtest.h>

#include <string>

#include "ChineseCodePage.h"
#include "component/ChineseToPinyin.h"
#include "component/ComponentConstants.h"

using namespace ludorax;
using namespace ludorax::testing;

namespace {

// The GB2312 character of an area-position code.
std::wstring CharacterOf(uint32_t code) {
  const std::string bytes{static_cast<char>(0xA0 + code / 100), static_cast<char>(0xA0 + code % 100)};
  return FromGb2312(bytes);
}

class ChineseToPinyin : public ::testing::Test {
 protected:
  void SetUp() override {
    VelPtr<IVelPlugin> plugin;
    ASSERT_EQ(CChineseToPinyin::Create(plugin.Put()), S_OK);
    ASSERT_EQ(plugin->GetId(), kClassChineseToPinyin);
    converter_ = VelPtr<IChineseToPinyin>::Attach(static_cast<IChineseToPinyin*>(plugin.Detach()));
  }
  std::wstring ToPinyin(const wchar_t* text, uint32_t mode = kPinyinModeSyllables) {
    return converter_->ToPinyin(text, mode);
  }

  ChineseThreadLocale chinese_;
  VelPtr<IChineseToPinyin> converter_;
};

TEST_F(ChineseToPinyin, ConvertsTextInEachMode) {
  struct Case {
    const char* name;
    std::wstring text;
    bool null;
    uint32_t mode;
    std::wstring expected;
  } cases[] = {
      {"syllables", L"中国abc", false, kPinyinModeSyllables, L"zhongguoabc"},
      {"initials", L"中国abc", false, kPinyinModeInitials, L"zgabc"},
      {"commas", L"中国abc", false, kPinyinModeCommas, L",zhong,guoabc"},
      {"any other mode", L"中国abc", false, 7, L"zhongguoabc"},
      {"full-width comma", L"Ab，c", false, kPinyinModeSyllables, L"ab?c"},
      {"full-width comma, initials", L"Ab，c", false, kPinyinModeInitials, L"ab?c"},
      {"full-width comma, commas", L"Ab，c", false, kPinyinModeCommas, L"ab,?c"},
      {"null", L"", true, kPinyinModeSyllables, L""},
      {"empty", L"", false, kPinyinModeCommas, L""},
      // Bytes 81 40: no GB2312 pair, so the lead byte goes and 0x40 stays.
      {"GBK outside GB2312", L"\u4E02", false, kPinyinModeSyllables, L"@"},
      {"first of level 1", L"啊", false, kPinyinModeSyllables, L"a"},
      {"last of level 1", L"座", false, kPinyinModeSyllables, L"zuo"},
      {"first of level 2", L"亍", false, kPinyinModeSyllables, L"chu"},
      {"Latin capitals", L"ABC xyZ", false, kPinyinModeSyllables, L"abc xyz"},
      // A level-2 character read lü keeps its ü.
      {"level-2 lü", CharacterOf(6259), false, kPinyinModeSyllables, L"l\u00FC"},
      {"level-2 lü, initials", CharacterOf(6259), false, kPinyinModeInitials, L"l"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ToPinyin(c.null ? nullptr : c.text.c_str(), c.mode), c.expected);
  }
}

TEST_F(ChineseToPinyin, ASecondCallReplacesTheFirstCallsText) {
  const wchar_t* first = converter_->ToPinyin(L"中国", kPinyinModeSyllables);
  EXPECT_EQ(std::wstring(first), L"zhongguo");
  const wchar_t* second = converter_->ToPinyin(L"啊", kPinyinModeSyllables);
  EXPECT_EQ(second, first);
  EXPECT_EQ(std::wstring(first), L"a");
}

TEST_F(ChineseToPinyin, TheTablesTellingRowsHold) {
  struct Row {
    uint32_t firstCode;
    uint32_t lastCode;
    const wchar_t* syllable;
  } rows[] = {
      {1601, 1602, L"a"},     {1603, 1615, L"ai"},   {1616, 1624, L"an"},    {1625, 1627, L"ang"},
      {1628, 1636, L"ao"},    {1637, 1654, L"ba"},   {1655, 1662, L"bai"},   {1663, 1677, L"ban"},
      {5566, 5573, L"zu"},    {5574, 5575, L"zuan"}, {5576, 5579, L"zui"},   {5580, 5581, L"zun"},
      {5582, 5589, L"zuo"},   {3444, 3444, L"lu"},   {3714, 3714, L"nu"},    {5601, 5601, L"chu"},
      {5603, 5603, L"wu"},    {5604, 5604, L"gai"},  {7055, 7055, L"shuang"}, {8531, 8531, L"bie"},
  };
  for (const Row& row : rows) {
    for (uint32_t code : {row.firstCode, row.lastCode}) {
      SCOPED_TRACE(code);
      EXPECT_EQ(ToPinyin(CharacterOf(code).c_str()), row.syllable);
    }
  }
  // The runs end where the table says: the next code has another syllable.
  EXPECT_EQ(ToPinyin(CharacterOf(1678).c_str()), L"bang");
  EXPECT_EQ(ToPinyin(CharacterOf(5565).c_str()), L"zou");
}

}  // namespace
