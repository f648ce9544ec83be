// The game host's pure rules: the command line, the game-id JSON, the crash-report texts,
// the version test and the working-set limit.
#include <gtest/gtest.h>

#include <cwchar>
#include <string>

#include "gamehost/CrashValues.h"
#include "gamehost/GameHostConstants.h"
#include "gamehost/GameIdJson.h"
#include "gamehost/LaunchParams.h"
#include "gamehost/SystemVersion.h"
#include "gamehost/Watchdog.h"
#include "shared/CrashNames.h"

using namespace ludorax;

namespace {

HWND Handle(INT_PTR value) { return reinterpret_cast<HWND>(value); }

struct LaunchCase {
  const char* name;
  const wchar_t* line;
  bool result;
  INT_PTR h;
  int tid;
  int p;
  bool hide;
};

}  // namespace

TEST(LaunchParams, ReadsTheFieldsByTheirKeys) {
  const LaunchCase cases[] = {
      {"the main program's line", L" h=1234&tid=7&p=0", true, 1234, 7, 0, false},
      {"background tab", L" h=1234&tid=7&p=0&hide=1", true, 1234, 7, 0, true},
      {"another order", L"hide=1&p=3&tid=7& h=1234", true, 1234, 7, 3, true},
      {"empty h value tries the later keys", L" tid=9 h=", true, 0, 9, 0, false},
      {"hide 0", L"h=1&hide=0", true, 1, 0, 0, false},
      {"hide without digits", L"h=1&hide=yes", true, 1, 0, 0, false},
      {"hide any other number", L"h=1&hide=12", true, 1, 0, 0, true},
      {"two pairs in one token: the first key wins", L"h=5tid=7", true, 5, 0, 0, false},
      {"a later token overwrites", L"tid=3&tid=4", true, 0, 4, 0, false},
      {"text around a key is ignored", L"xx h=77yy", true, 77, 0, 0, false},
      {"keys are case-sensitive", L"H=5&TID=6", true, 0, 0, 0, false},
      {"no digits read as 0", L"h=abc&tid=7", true, 0, 7, 0, false},
      {"only a separator", L"&", true, 0, 0, 0, false},
      {"empty line", L"", false, 0, 0, 0, false},
  };
  for (const LaunchCase& c : cases) {
    module_manager state;
    EXPECT_EQ(ParseLaunchParams(c.line, state), c.result) << c.name;
    EXPECT_EQ(state.parentWindow, Handle(c.h)) << c.name;
    EXPECT_EQ(state.tabId, c.tid) << c.name;
    EXPECT_EQ(state.p, c.p) << c.name;
    EXPECT_EQ(state.hide, c.hide) << c.name;
  }
  module_manager state;
  EXPECT_FALSE(ParseLaunchParams(nullptr, state));
}

TEST(GameIdJson, NeedsAnObjectWithStringIds) {
  struct Case {
    const char* text;
    bool ok;
    int gameId;
    int serverId;
  } cases[] = {
      {R"({"gameid":"42","serverid":"7"})", true, 42, 7},
      {R"({"serverid":"7","gameid":"42","x":1})", true, 42, 7},
      {R"({"gameid":"42abc","serverid":"s1"})", true, 42, 0},
      {R"({"gameid":"","serverid":""})", true, 0, 0},
      {R"({"gameid":42,"serverid":"7"})", false, -1, -1},
      {R"({"gameid":"42"})", false, -1, -1},
      {R"({"gameid":"42","serverid":null})", false, -1, -1},
      {R"(["42","7"])", false, -1, -1},
      {R"("42")", false, -1, -1},
      {"not json", false, -1, -1},
      {"", false, -1, -1},
  };
  for (const Case& c : cases) {
    int gameId = -1;
    int serverId = -1;
    EXPECT_EQ(ParseGameIdJson(c.text, &gameId, &serverId), c.ok) << c.text;
    EXPECT_EQ(gameId, c.gameId) << c.text;
    EXPECT_EQ(serverId, c.serverId) << c.text;
  }
}

TEST(CrashValues, DumpPathNamesTheProgramAndKeepsItForTheReporter) {
  PrepareGameHostCrashValues(L"PCID1", false);
  wchar_t path[kCrashTextCapacity] = L"";
  ASSERT_EQ(GetGameHostDumpPath(path, kCrashTextCapacity), 1);
  wchar_t program[MAX_PATH] = L"";
  ::GetModuleFileNameW(nullptr, program, MAX_PATH);
  std::wstring folder = program;
  folder.resize(folder.find_last_of(L'\\'));
  const std::wstring text = path;
  ASSERT_EQ(text.rfind(folder + L"\\", 0), 0u) << text;
  // <17 digits>_3000_PCID1_gamehost_tests.exe.dmp
  const std::wstring name = text.substr(folder.size() + 1);
  ASSERT_EQ(name.size(), 17 + std::wstring(L"_3000_PCID1_gamehost_tests.exe.dmp").size()) << name;
  EXPECT_EQ(name.find_first_not_of(L"0123456789"), 17u) << name;
  EXPECT_EQ(name.substr(17), L"_3000_PCID1_gamehost_tests.exe.dmp");

  SetCrashGameId(kDefaultCrashGameId);
  // Encoded as one value: the URL's own "file=" and "reason=" never read as the line's keys.
  SetCrashGameUrl(L"http://127.0.0.1:8088/game?gameid=5&zftoken=SECRET&serverid=2&file=x.dmp&reason=9");
  const std::wstring encodedUrl =
      L"http%3A%2F%2F127.0.0.1%3A8088%2Fgame%3Fgameid%3D5%26serverid%3D2%26file%3Dx.dmp%26reason%3D9";
  EXPECT_EQ(std::wstring(CrashGameUrl()), encodedUrl);
  wchar_t reporter[kCrashTextCapacity] = L"";
  wchar_t parameters[kCrashTextCapacity] = L"";
  ASSERT_EQ(GetGameHostReporterCommand(reporter, kCrashTextCapacity, parameters, kCrashTextCapacity), 1);
  EXPECT_EQ(std::wstring(reporter), folder + L"\\Nimbrelle.exe");
  EXPECT_EQ(std::wstring(parameters), L"reason=1001&gameurl=" + encodedUrl + L"&file=" + text);
}

TEST(CrashValues, DumpPathThatDoesNotFitNamesNoDumpAndTheReporterStillStarts) {
  const SYSTEMTIME time{2024, 1, 2, 2, 3, 4, 5, 6};
  wchar_t out[kCrashTextCapacity] = L"";
  EXPECT_TRUE(FormatDumpPath(L"C:\\F\\Fennimor.exe", time, L"M", out, kCrashTextCapacity));
  EXPECT_STREQ(out, L"C:\\F\\20240102030405006_3000_M_Fennimor.exe.dmp");
  const std::wstring deep = L"C:\\" + std::wstring(250, L'd') + L"\\Fennimor.exe";
  EXPECT_FALSE(FormatDumpPath(deep.c_str(), time, L"M", out, kCrashTextCapacity));
  EXPECT_EQ(wcslen(out), kCrashTextCapacity - 1);

  // A path that fits its own buffer but not the reporter's line beside "reason=" and
  // "&gameurl=&file=" names no dump either.
  PrepareGameHostCrashValues(L"M", false);
  const std::wstring shortFolder = L"C:\\" + std::wstring(150, L's') + L"\\Fennimor.exe";
  const std::wstring tightFolder = L"C:\\" + std::wstring(205, L't') + L"\\Fennimor.exe";
  struct Case {
    const char* name;
    std::wstring program;
    int result;
  } cases[] = {{"fits", shortFolder, 1}, {"fits alone but not in the line", tightFolder, 0}, {"too long", deep, 0}};
  for (const Case& c : cases) {
    wchar_t path[kCrashTextCapacity] = L"?";
    EXPECT_EQ(GetGameHostDumpPathFor(c.program.c_str(), time, path, kCrashTextCapacity), c.result) << c.name;
    wchar_t reporter[kCrashTextCapacity] = L"";
    wchar_t parameters[kCrashTextCapacity] = L"";
    SetCrashGameId(42);
    SetCrashGameUrl(L"http://g/1");
    EXPECT_EQ(GetGameHostReporterCommand(reporter, kCrashTextCapacity, parameters, kCrashTextCapacity), 1) << c.name;
    if (c.result == 1) {
      EXPECT_EQ(std::wstring(parameters), L"reason=42&gameurl=http%3A%2F%2Fg%2F1&file=" + std::wstring(path)) << c.name;
    } else {
      EXPECT_STREQ(path, L"") << c.name;
      EXPECT_STREQ(parameters, L"reason=42&gameurl=http%3A%2F%2Fg%2F1&file=") << c.name;
    }
  }
  SetCrashGameId(kDefaultCrashGameId);
}

TEST(CrashValues, ReporterParametersNeverCutTheDumpPath) {
  const std::wstring dump = L"C:\\F\\20240102030405006_3000_M_Fennimor.exe.dmp";
  const std::wstring fixed = L"reason=42&gameurl=&file=" + dump;
  const std::wstring longUrl = L"http%3A%2F%2Fg%2F" + std::wstring(400, L'x');
  // URLs whose cut would split an escape, leaving "%" or "%2" at the end.
  const size_t room = 259 - fixed.size();
  const std::wstring splitAfterPercent = std::wstring(room - 1, L'y') + L"%2F%2F";
  const std::wstring splitInEscape = std::wstring(room - 2, L'y') + L"%2F%2F";
  struct Case {
    const char* name;
    std::wstring url;
    std::wstring dumpPath;
    size_t capacity;
    bool ok;
    std::wstring expected;
  } cases[] = {
      {"fits", L"http%3A%2F%2Fg%2F1", dump, 260, true, L"reason=42&gameurl=http%3A%2F%2Fg%2F1&file=" + dump},
      {"no game yet", L"", dump, 260, true, fixed},
      {"a long URL is cut to what fits", longUrl, dump, 260, true,
       L"reason=42&gameurl=" + longUrl.substr(0, room) + L"&file=" + dump},
      {"an escape is never split after its %", splitAfterPercent, dump, 260, true,
       L"reason=42&gameurl=" + std::wstring(room - 1, L'y') + L"&file=" + dump},
      {"an escape is never split inside", splitInEscape, dump, 260, true,
       L"reason=42&gameurl=" + std::wstring(room - 2, L'y') + L"&file=" + dump},
      {"room for one character", longUrl, dump, fixed.size() + 2, true, L"reason=42&gameurl=h&file=" + dump},
      {"no room for the URL: it gives way", longUrl, dump, fixed.size() + 1, true, fixed},
      {"no room for the dump path: nothing", longUrl, dump, fixed.size(), false, L""},
      {"no dump path: the reporter is told no file", L"http://g/1", L"", 260, true,
       L"reason=42&gameurl=http://g/1&file="},
  };
  for (const Case& c : cases) {
    wchar_t out[400] = L"?";
    EXPECT_EQ(FormatGameHostReporterParameters(42, c.url.c_str(), c.dumpPath.c_str(), out, c.capacity), c.ok)
        << c.name;
    if (c.ok) {
      EXPECT_EQ(std::wstring(out), c.expected) << c.name;
    }
    EXPECT_LT(wcslen(out), c.capacity) << c.name;
  }
}

TEST(SystemVersion, VistaIsNtSixOrLater) {
  struct Case {
    DWORD platform;
    DWORD major;
    bool vista;
  } cases[] = {{VER_PLATFORM_WIN32_NT, 5, false},
               {VER_PLATFORM_WIN32_NT, 6, true},
               {VER_PLATFORM_WIN32_NT, 10, true},
               {VER_PLATFORM_WIN32_WINDOWS, 6, false}};
  for (const Case& c : cases) {
    OSVERSIONINFOEXW version{};
    version.dwPlatformId = c.platform;
    version.dwMajorVersion = c.major;
    EXPECT_EQ(IsVistaOrLaterVersion(version), c.vista) << c.platform << " " << c.major;
  }
  // Wine reports a Windows of the NT line newer than XP by default.
  EXPECT_TRUE(IsVistaOrLater());
  EXPECT_TRUE(IsVistaOrLater());  // the kept answer
}

TEST(Watchdog, TrimsAWorkingSetFromOneGibibyte) {
  EXPECT_FALSE(ShouldTrimWorkingSet(kWorkingSetTrimBytes - 1, kWorkingSetTrimBytes));
  EXPECT_TRUE(ShouldTrimWorkingSet(kWorkingSetTrimBytes, kWorkingSetTrimBytes));
  EXPECT_TRUE(ShouldTrimWorkingSet(kWorkingSetTrimBytes + 1, kWorkingSetTrimBytes));
}
