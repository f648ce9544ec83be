// The command line, the start-source rules, the start URL, the crash names, the pending
// update check and the reading of a handed-over line: no window, no second process.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shared/Base64.h"
#include "shared/ConfigXml.h"
#include "shared/Md5.h"
#include "shared/TextHelpers.h"
#include "shell/BoxApp.h"
#include "shell/CrashCallbacks.h"
#include "shell/HandOver.h"
#include "shell/LastActionCode.h"
#include "shell/PendingUpdate.h"
#include "shell/SciterBaseWnd.h"
#include "tests/shared/TempFolder.h"

namespace ludorax {
namespace {

std::wstring B64(const std::string& text) { return AnsiToWide(Base64EncodeString(text)); }

LaunchParams Ids(int gid, int sid, int from) {
  LaunchParams p;
  p.gid = gid;
  p.sid = sid;
  p.from = from;
  return p;
}

LaunchParams Texts(const wchar_t* aid, const wchar_t* userSid, const wchar_t* uid, const wchar_t* t3,
                   const wchar_t* url, const wchar_t* channel) {
  LaunchParams p;
  p.aid = aid;
  p.userSid = userSid;
  p.uid = uid;
  p.t3 = t3;
  p.url = url;
  p.channel = channel;
  return p;
}

struct ParseCase {
  const char* name;
  std::vector<std::wstring> lines;  // parsed one after the other into one object
  LaunchParams expected;
  std::wstring fromText;
};

TEST(CommandLine, ParsesTheGrammar) {
  const ParseCase cases[] = {
      {"ids", {L"gid=12&sid=3"}, Ids(12, 3, 0), L""},
      {"from", {L"from=3"}, Ids(0, 0, 3), L"3"},
      {"dash-dash from", {L"--from=3"}, Ids(0, 0, 3), L"3"},
      {"text from reads as 0", {L"from=deskgame"}, Ids(0, 0, 0), L"0"},
      {"no equals, empty value, empty key", {L"gid&sid=&=5&gid=7"}, Ids(7, 0, 0), L""},
      {"keys are case-sensitive", {L"GID=4&Gid=4&gid=2"}, Ids(2, 0, 0), L""},
      {"userinfo with empty t3 keeps t3",
       {L"userinfo=" + B64("uid=1&t3=keep"), L"userinfo=" + B64("uid=7&sid=ab&t3=")},
       Texts(L"", L"ab", L"7", L"keep", L"", L""),
       L""},
      {"userinfo value ends at its next equals sign", {L"userinfo=" + B64("uid=9=x&other=1")}, Texts(L"", L"", L"9", L"", L"", L""), L""},
      {"gameurl record",
       {L"gameurl=" + B64("aid=5&url=http://g.example/play?a=1&channel=9")},
       Texts(L"5", L"", L"", L"", L"http://g.example/play?a=1&channel=9", L"9"),
       L""},
      {"gameurl aid needs a later ampersand", {L"gameurl=" + B64("x&aid=5")}, LaunchParams(), L""},
      {"a later line keeps absent keys", {L"gid=12&sid=3&from=101", L"gid=5"}, Ids(5, 3, 101), L"101"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CBoxApp app;
    for (const auto& line : c.lines) EXPECT_TRUE(app.ParseCommandLine(line));
    const LaunchParams& p = app.Params();
    EXPECT_EQ(p.aid, c.expected.aid);
    EXPECT_EQ(p.userSid, c.expected.userSid);
    EXPECT_EQ(p.uid, c.expected.uid);
    EXPECT_EQ(p.t3, c.expected.t3);
    EXPECT_EQ(p.url, c.expected.url);
    EXPECT_EQ(p.channel, c.expected.channel);
    EXPECT_EQ(p.gid, c.expected.gid);
    EXPECT_EQ(p.sid, c.expected.sid);
    EXPECT_EQ(p.from, c.expected.from);
    EXPECT_EQ(app.FromText(), c.fromText);
  }
}

TEST(CommandLine, FromSuffixFollowsTheStartSource) {
  const struct {
    const char* name;
    std::wstring line;
    std::wstring suffix;
  } cases[] = {
      {"channel", L"gameurl=" + B64("aid=1&channel=9") + L"&from=101", L"&from=9"},
      {"channel is encoded", L"gameurl=" + B64("aid=1&channel=9&evil=1 x"), L"&from=9%26evil%3D1%20x"},
      {"url without channel", L"gameurl=" + B64("aid=1&url=http://x/") + L"&from=101", L"&from=vxmusic"},
      {"from number", L"from=101&gid=5", L"from=101"},
      {"nothing", L"", L"from=default"},
      {"game only", L"gid=5", L"from=100"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CBoxApp app;
    app.ParseCommandLine(c.line);
    EXPECT_EQ(app.GetFromSuffix(), c.suffix);
  }
}

TEST(CommandLine, StartUrlFromConfiguration) {
  const CConfigXml config(std::wstring(LUDORAX_SOURCE_DIR) + L"/res/config.xml");
  const std::wstring withServer = *config.FormatUrl(0, {12, 3});
  const std::wstring gameOnly = *config.FormatUrl(21, {12});
  const struct {
    const wchar_t* line;
    std::wstring url;
  } cases[] = {
      {L"gid=12&sid=3", withServer},
      {L"gid=12", gameOnly},
      {L"gid=12&sid=0", gameOnly},
      {L"sid=3", L""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << WideToUtf8(c.line));
    CBoxApp app;
    app.ParseCommandLine(c.line);
    EXPECT_EQ(StartUrlFor(app.Params(), config), c.url);
  }
  CBoxApp app;
  app.ParseCommandLine(L"gameurl=" + B64("aid=1&url=http://x/y") + L"&gid=12&sid=3");
  app.ClearStartUrl();
  EXPECT_EQ(StartUrlFor(app.Params(), config), L"");
  EXPECT_EQ(app.Params().aid, L"1");
}

TEST(CrashNames, DumpPathAndReporterLine) {
  SYSTEMTIME t{};
  t.wYear = 2016;
  t.wMonth = 3;
  t.wDay = 4;
  t.wHour = 5;
  t.wMinute = 6;
  t.wSecond = 7;
  t.wMilliseconds = 89;
  wchar_t out[260];
  FormatDumpPath(L"C:\\F\\VxLudorax.exe", t, L"M", out, 260);
  EXPECT_STREQ(out, L"C:\\F\\20160304050607089_3000_M_VxLudorax.exe.dmp");
  wchar_t small[16];
  FormatDumpPath(L"C:\\F\\VxLudorax.exe", t, L"M", small, 16);
  EXPECT_EQ(std::wstring(small), std::wstring(out).substr(0, 15));  // cut, never overrun

  PrepareCrashNames(L"abc123");
  EXPECT_EQ(BuildDumpPath(out, 260), 1);
  EXPECT_NE(std::wstring(out).find(L"_3000_abc123_"), std::wstring::npos);
  wchar_t program[260];
  wchar_t parameters[260];
  SetLastActionCode(2003);
  EXPECT_EQ(BuildReporterCommand(program, 260, parameters, 260), 1);
  SetLastActionCode(kActionStarting);
  EXPECT_EQ(std::wstring(parameters), L"reason=2003&file=" + std::wstring(out));
  const std::wstring p = program;
  EXPECT_EQ(p.substr(p.size() - 14), L"\\Nimbrelle.exe");
}

TEST(CrashNames, DumpPathThatDoesNotFitTheLineNamesNoDump) {
  const SYSTEMTIME time{2024, 1, 2, 2, 3, 4, 5, 6};
  PrepareCrashNames(L"M");
  struct Case {
    const char* name;
    size_t folderLength;
    int result;
  } cases[] = {{"fits", 150, 1}, {"fits alone but not in the line", 200, 0}, {"too long", 250, 0}};
  for (const Case& c : cases) {
    const std::wstring program = L"C:\\" + std::wstring(c.folderLength, L'd') + L"\\VxLudorax.exe";
    wchar_t path[260] = L"?";
    EXPECT_EQ(BuildDumpPathFor(program.c_str(), time, path, 260), c.result) << c.name;
    wchar_t reporter[260];
    wchar_t parameters[260];
    SetLastActionCode(2003);
    EXPECT_EQ(BuildReporterCommand(reporter, 260, parameters, 260), 1) << c.name;
    SetLastActionCode(kActionStarting);
    if (c.result == 1) {
      EXPECT_EQ(std::wstring(path), program.substr(0, program.rfind(L'\\')) +
                                        L"\\20240102030405006_3000_M_VxLudorax.exe.dmp") << c.name;
    } else {
      EXPECT_STREQ(path, L"") << c.name;
    }
    EXPECT_EQ(std::wstring(parameters), L"reason=2003&file=" + std::wstring(path)) << c.name;
  }
}

TEST(PendingUpdate, RunsOnlyTheCheckedDownload) {
  TempFolder data;
  const std::string bytes = "MZ pretend installer";
  char digest[kMd5HexBufferSize];
  ASSERT_EQ(Md5OfBuffer(bytes.data(), bytes.size(), digest), 0);
  const std::wstring hash = AnsiToWide(digest);
  const std::wstring good = data.Write((hash + L".exe").c_str(), bytes);
  const std::wstring wrongBytes = data.Write(L"0123456789abcdef0123456789abcdef.exe", bytes);
  const std::wstring noDigest = data.Write(L"setup.exe", bytes);
  TempFolder elsewhere;
  const std::wstring outside = elsewhere.Write((hash + L".exe").c_str(), bytes);
  EXPECT_TRUE(IsVerifiedUpdatePackage(good, data.Path()));
  EXPECT_TRUE(IsVerifiedUpdatePackage(good, data.Path() + L"\\"));
  EXPECT_FALSE(IsVerifiedUpdatePackage(wrongBytes, data.Path()));
  EXPECT_FALSE(IsVerifiedUpdatePackage(noDigest, data.Path()));
  EXPECT_FALSE(IsVerifiedUpdatePackage(outside, data.Path()));
  EXPECT_FALSE(IsVerifiedUpdatePackage(good, L""));
}

TEST(HandOver, ReadsOnlyAWellFormedLine) {
  wchar_t text[] = L"gid=12&sid=3XXXX";
  const struct {
    const char* name;
    ULONG_PTR type;
    DWORD bytes;
    void* data;
    bool accepted;
    std::wstring line;
  } cases[] = {
      {"by its byte count, not beyond", 0, 24, text, true, L"gid=12&sid=3"},
      {"other data type", 1, 24, text, false, L""},
      {"odd byte count", 0, 23, text, false, L""},
      {"no bytes", 0, 0, text, false, L""},
      {"no data", 0, 24, nullptr, false, L""},
      {"over the limit", 0, 64 * 1024 + 2, text, false, L""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    COPYDATASTRUCT data{c.type, c.bytes, c.data};
    const auto line = ReadHandedOverLine(&data);
    EXPECT_EQ(line.has_value(), c.accepted);
    if (line) {
      EXPECT_EQ(*line, c.line);
    }
  }
  EXPECT_FALSE(ReadHandedOverLine(nullptr));
}

TEST(WindowFramework, BorderZones) {
  const RECT client{0, 0, 100, 80};
  const int five[4] = {5, 5, 5, 5};
  const int none[4] = {0, 0, 0, 0};
  const struct {
    const char* name;
    const int* border;
    POINT point;
    int zone;
  } cases[] = {
      {"top-left corner wins over left and top", five, {2, 2}, WMSZ_TOPLEFT},
      {"top-right", five, {97, 1}, WMSZ_TOPRIGHT},
      {"bottom-left", five, {0, 79}, WMSZ_BOTTOMLEFT},
      {"bottom-right", five, {99, 79}, WMSZ_BOTTOMRIGHT},
      {"left", five, {1, 40}, WMSZ_LEFT},
      {"top", five, {50, 4}, WMSZ_TOP},
      {"right", five, {95, 40}, WMSZ_RIGHT},
      {"bottom", five, {50, 75}, WMSZ_BOTTOM},
      {"inside", five, {50, 40}, -1},
      {"no borders, corner point", none, {0, 0}, -1},
      {"no borders, edge point", none, {99, 40}, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SciterWindowBase::BorderZoneAt(client, c.border, c.point), c.zone);
  }
}

}  // namespace
}  // namespace ludorax
