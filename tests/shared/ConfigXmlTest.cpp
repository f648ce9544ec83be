// The configuration table: reading rules, lookups by id and kind, broken files, the shipped
// file's completeness, and the browser feature values written at load.
#include <gtest/gtest.h>

#include "shared/BrowserFeatures.h"
#include "shared/ConfigIds.h"
#include "shared/ConfigXml.h"
#include "shared/FileVersion.h"
#include "shared/Holders.h"
#include "tests/shared/TempFolder.h"

using namespace ludorax;

namespace {

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace

TEST(ConfigXml, ReadingRules) {
  TempFolder folder;
  std::wstring path = folder.Write(kConfigFileName, R"(<?xml version="1.0" encoding="gb2312"?>
<config>
  <string id="7">before the first url: not read</string>
  <url id="5">http://127.0.0.1/first?u=%d</url>
  <url id="5">http://127.0.0.1/second</url>
  <URL id="6">upper case: skipped</URL>
  <rect id="2"> 10, -20,30 ,40</rect>
  <rect id="3">1,2</rect>
  <rect id="4">99999999999,-99999999999,7x,</rect>
  <size id="100">1024,768</size>
  <size id="101">640</size>
  <string id="100">Ludorax</string>
  <string>no id: filed under the id before it</string>
  <string id="8"></string>
  <other id="9">unknown kinds are skipped</other>
  <url id="9">http://127.0.0.1/nine</url>
</config>)");
  CConfigXml config(path);

  EXPECT_EQ(config.GetUrl(5), L"http://127.0.0.1/first?u=%d");
  EXPECT_EQ(config.GetUrl(6), L"");
  EXPECT_EQ(config.GetUrl(9), L"http://127.0.0.1/nine");
  EXPECT_EQ(config.GetString(7), L"");
  EXPECT_EQ(config.GetString(100), L"Ludorax");
  EXPECT_EQ(config.GetString(8), L"");
  EXPECT_EQ(config.GetString(9), L"");

  struct RectCase {
    int id;
    RECT rect;
  } rects[] = {
      {2, {10, -20, 30, 40}},
      {3, {1, 2, 0, 0}},                               // missing numbers are 0
      {4, {2147483647, -2147483647 - 1, 7, 0}},        // over-long numbers are clamped
      {1, {0, 0, 0, 0}},                               // absent
  };
  for (const RectCase& c : rects) EXPECT_TRUE(SameRect(config.GetRect(c.id), c.rect)) << c.id;

  EXPECT_EQ(config.GetSize(100).cx, 1024);
  EXPECT_EQ(config.GetSize(100).cy, 768);
  EXPECT_EQ(config.GetSize(101).cx, 640);
  EXPECT_EQ(config.GetSize(101).cy, 0);
  EXPECT_EQ(config.GetSize(5).cx, 0);

  // The id-less string takes id 100 from the string before it, which keeps its first text.
  EXPECT_EQ(config.GetString(100), L"Ludorax");
}

TEST(ConfigXml, ElementWithoutIdTakesThePreviousId) {
  TempFolder folder;
  CConfigXml config(folder.Write(kConfigFileName, "<c><url id=\"3\">u</url><string>s</string></c>"));
  EXPECT_EQ(config.GetString(3), L"s");
}

TEST(ConfigXml, BrokenOrMissingFilesGiveAnEmptyTable) {
  TempFolder folder;
  const std::pair<const wchar_t*, std::string> files[] = {
      {L"malformed.xml", "<config><url id=\"1\">http://x/</url><rect id=\"2\">1,2,3,4</rect>"},
      {L"not-xml.xml", "this is no xml"},
      {L"empty.xml", ""},
      {L"no-url.xml", "<config><string id=\"1\">s</string></config>"},
  };
  for (const auto& [name, bytes] : files) {
    CConfigXml config(folder.Write(name, bytes));
    EXPECT_EQ(config.GetUrl(1), L"") << name;
    EXPECT_TRUE(SameRect(config.GetRect(2), RECT{0, 0, 0, 0})) << name;
    EXPECT_EQ(config.GetString(1), L"") << name;
  }
  CConfigXml missing(folder.File(L"missing.xml"));
  EXPECT_EQ(missing.GetUrl(1), L"");
}

TEST(ConfigXml, LongValuesAndUtf8Texts) {
  TempFolder folder;
  std::string longUrl = "http://127.0.0.1/" + std::string(100000, 'a');
  CConfigXml config(folder.Write(kConfigFileName, "<?xml version=\"1.0\" encoding=\"UTF-8\"?><c><url id=\"1\">" +
                                                      longUrl + "</url><string id=\"35\">\xE5\x85\x85\xE5\x80\xBC</string></c>"));
  EXPECT_EQ(config.GetUrl(1), std::wstring(longUrl.begin(), longUrl.end()));
  EXPECT_EQ(config.GetString(35), L"\x5145\x503C");
}

TEST(ConfigXml, FormatsAreCheckedAgainstTheArguments) {
  TempFolder folder;
  CConfigXml config(folder.Write(kConfigFileName, R"(<c>
    <url id="0">http://127.0.0.1/start?gameid=%d&amp;serverid=%d</url>
    <url id="112">http://127.0.0.1/update?v=%s&amp;t=%I64d</url>
    <url id="4">http://127.0.0.1/servers?gameid=%s</url>
    <string id="29">%02d h</string>
  </c>)"));
  EXPECT_EQ(config.FormatUrl(kUrlGameStartWithServer, {12, 3}), L"http://127.0.0.1/start?gameid=12&serverid=3");
  EXPECT_EQ(config.FormatUrl(kUrlUpdateCheck, {L"3000", 1700000000LL}), L"http://127.0.0.1/update?v=3000&t=1700000000");
  EXPECT_FALSE(config.FormatUrl(kUrlOpeningServers, {12}).has_value());  // %s in the file, an int given
  EXPECT_FALSE(config.FormatUrl(kUrlGameStartWithServer, {12}).has_value());
  EXPECT_EQ(config.FormatUrl(kUrlHome, {}), L"");  // absent: an empty URL
  EXPECT_TRUE(config.FormatString(kStringHourFormat, {7}).has_value());
}

TEST(ConfigXml, DeploymentSettings) {
  TempFolder folder;
  CConfigXml config(folder.Write(kConfigFileName, R"(<c>
    <setting name="TextCipherKey">Abcdefgh</setting>
    <setting name="Empty"></setting>
    <url id="1">u</url>
  </c>)"));
  EXPECT_EQ(config.GetSetting(L"TextCipherKey"), L"Abcdefgh");
  EXPECT_EQ(config.GetSetting(L"Empty"), L"");
  EXPECT_FALSE(config.GetSetting(L"REPORT_SERVER").has_value());
  EXPECT_EQ(config.GetUrl(1), L"u");
}

// The shipped file names every id that a program reads, and only the local test server.
TEST(ConfigXml, ShippedFileHasEveryId) {
  CConfigXml config(std::wstring(LUDORAX_SOURCE_DIR) + L"/res/config.xml");
  const int urls[] = {0,   3,   4,   5,   6,   7,   8,   9,   10,  11,  12,  13,  14,  15,  17,  19,  20,  21,
                      23,  25,  26,  100, 101, 102, 103, 105, 107, 108, 109, 110, 111, 112, 113, 114, 115, 116,
                      117, 118, 119, 120, 122, 123, 127};
  for (int id : urls) {
    std::wstring url = config.GetUrl(id);
    EXPECT_NE(url, L"") << "url " << id;
    // Addresses are the local test server's; the rest are page names or URL fragments.
    if (url.find(L"://") != std::wstring::npos) {
      EXPECT_EQ(url.rfind(L"http://127.0.0.1:8088/", 0), 0u) << "url " << id;
    }
  }
  for (int type = 0; type <= 14; ++type) {
    EXPECT_NE(config.GetUrl(kUrlPopupPageBase + type), L"") << "pop-up page " << type;
    EXPECT_NE(config.GetSize(type).cx, 0) << "pop-up size " << type;
  }
  for (int id : {0, 1, 2, 3, 4}) EXPECT_FALSE(SameRect(config.GetRect(id), RECT{0, 0, 0, 0})) << "rect " << id;
  for (int id : {9, 15, 100, 101, 102, 106, 107, 108, 109, 110, 111}) {
    EXPECT_NE(config.GetSize(id).cx + config.GetSize(id).cy, 0) << "size " << id;
  }
  for (int id : {1, 10, 20, 21, 22, 23, 24, 25, 26, 27, 29, 30, 32, 33, 34, 35, 36, 37, 38, 100}) {
    EXPECT_NE(config.GetString(id), L"") << "string " << id;
  }
  for (int id = 2; id < 10; ++id) EXPECT_NE(config.GetString(id), L"") << "repair state text " << id;
  EXPECT_EQ(config.GetSetting(L"TextCipherKey"), L"Tozrukel");
  EXPECT_EQ(config.FormatString(kStringHourFormat, {9}), L"09\x65F6");
  EXPECT_EQ(config.FormatUrl(kUrlGameStartWithServer, {12, 3}), L"http://127.0.0.1:8088/game/start?gameid=12&serverid=3");
}

TEST(BrowserFeatures, EmulationValueByMshtmlVersion) {
  struct Case {
    unsigned major;
    DWORD value;
  } cases[] = {{0, 9000}, {6, 9000}, {7, 7000}, {8, 8000}, {9, 9000}, {10, 10000}, {11, 11000}, {12, 9000}};
  for (const Case& c : cases) {
    EXPECT_EQ(BrowserEmulationValue((unsigned long long)c.major << 48 | 0x0000123400005678ULL), c.value) << c.major;
  }
}

namespace {

std::optional<DWORD> ReadFeature(const wchar_t* feature, const std::wstring& name) {
  DWORD value = 0, size = sizeof(value), type = 0;
  std::wstring key = std::wstring(kFeatureControlKey) + feature;
  if (::RegGetValueW(HKEY_CURRENT_USER, key.c_str(), name.c_str(), RRF_RT_ANY, &type, &value, &size) != ERROR_SUCCESS ||
      type != REG_DWORD) {
    return std::nullopt;
  }
  return value;
}

}  // namespace

TEST(BrowserFeatures, WrittenUnderTheRunningProgramsName) {
  const std::wstring exe = L"shared_tests.exe";
  // A value of the wrong type is replaced by the number.
  std::wstring gpu = std::wstring(kFeatureControlKey) + L"FEATURE_GPU_RENDERING";
  ASSERT_EQ(::RegSetKeyValueW(HKEY_CURRENT_USER, gpu.c_str(), exe.c_str(), REG_SZ, L"1", 4), ERROR_SUCCESS);

  CConfigXml::DeleteInstance();
  CConfigXml::GetInstance();

  struct Case {
    const wchar_t* feature;
    DWORD value;
  } cases[] = {
      {L"FEATURE_BROWSER_EMULATION", BrowserEmulationValue(GetMshtmlVersion())},
      {L"FEATURE_GPU_RENDERING", 1},
      {L"FEATURE_MAXCONNECTIONSPERSERVER", 6},
      {L"FEATURE_MAXCONNECTIONSPER1_0SERVER", 6},
      {L"FEATURE_ALIGNED_TIMERS", 1},
      {L"FEATURE_ALLOW_HIGHFREQ_TIMERS", 1},
      {L"FEATURE_BEHAVIORS", 1},
      {L"FEATURE_LOCALMACHINE_LOCKDOWN", 0},
      {L"FEATURE_OBJECT_CACHING", 1},
      {L"FEATURE_SCRIPTURL_MITIGATION", 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReadFeature(c.feature, exe), c.value) << c.feature;
    // Already right: left alone.
    EXPECT_EQ(EnsureFeatureValue(c.feature, exe, c.value), FeatureWrite::Unchanged) << c.feature;
  }
  EXPECT_EQ(EnsureFeatureValue(L"FEATURE_GPU_RENDERING", exe, 0), FeatureWrite::Written);
  EXPECT_EQ(ReadFeature(L"FEATURE_GPU_RENDERING", exe), 0u);
  EXPECT_EQ(EnsureFeatureValue(L"FEATURE_GPU_RENDERING", exe, 1), FeatureWrite::Written);
}
