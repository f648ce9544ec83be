// The reporter's flow in this process, with its folder, clock, wait and opener in the
// test's hands and the local test server as the report and statistics server: the
// crash-loop guard over Config.ini as one table, the statistic without the session token,
// the dumps that are refused, and the uninstall path.
#include <gtest/gtest.h>

#include "tests/fixtures/LocalTestServer.h"  // winsock2 before windows.h

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "reporter/CrashReportFlow.h"
#include "reporter/DumpFileCheck.h"
#include "shared/TextHelpers.h"
#include "tests/reporter/ReporterTestSupport.h"
#include "tests/shared/TempFolder.h"

using namespace ludorax;
using namespace reporter_test;
using ludorax::testing::LocalTestServer;
using ludorax::testing::RecordedRequest;

namespace {

constexpr int kNow = 1700000000;
// The settings' pcid and channel hold characters that must be encoded in a query.
constexpr char kSetupXml[] =
    "<SETUPCONFIG><item name=\"pcid\" value=\"pc/7&amp;x\" /><item name=\"channel\" value=\"c h\" /></SETUPCONFIG>";
constexpr wchar_t kEncodedPcid[] = L"pc%2F7%26x";
constexpr wchar_t kEncodedChannel[] = L"c%20h";

struct Opened {
  std::wstring target;
  std::wstring parameters;
  bool operator==(const Opened&) const = default;
};

class CrashReportFlowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server_.Start());
    AnswerReports(server_);
    WriteConfig(folder_.Path(), server_.BaseUrlW());
    WriteBytes(folder_.File(L"setup.xml"), kSetupXml);
  }

  void Run(const std::wstring& line, int now = kNow) {
    opened_.clear();
    sleeps_.clear();
    server_.ClearRequests();
    ReporterEnvironment environment;
    environment.programFolder = folder_.Path();
    environment.settingsPlaces = {folder_.File(L"Nimbrelle.exe"), folder_.Path(), L"Software\\LudoraxReporterTest"};
    environment.open = [this](const std::wstring& target, const std::wstring& parameters) {
      opened_.push_back({target, parameters});
    };
    environment.sleep = [this](DWORD ms) { sleeps_.push_back(ms); };
    environment.now = [now] { return static_cast<int64_t>(now); };
    EXPECT_EQ(RunReporter(line, environment), 0);
  }

  std::wstring Ini() const { return folder_.File(L"Config.ini"); }
  std::optional<int> IniValue(const wchar_t* entry) const {
    wchar_t text[64] = L"";
    ::GetPrivateProfileStringW(L"AppInfo", entry, L"<none>", text, 64, Ini().c_str());
    if (std::wstring(text) == L"<none>") return std::nullopt;
    return _wtoi(text);
  }
  std::vector<RecordedRequest> Stats() const { return server_.RequestsFor(kStatPath); }

  Opened CrashPage() const {
    return {server_.BaseUrlW() + L"/site/crash?pcid=" + kEncodedPcid + L"&version=3000", L""};
  }
  Opened Restart() const { return {folder_.Path() + L"\\VxLudorax.exe", L"--from=2"}; }

  LocalTestServer server_;
  TempFolder folder_;
  std::vector<Opened> opened_;
  std::vector<DWORD> sleeps_;
};

TEST_F(CrashReportFlowTest, CrashLoopGuardCountsRestartsOrOpensTheCrashPage) {
  enum Outcome { kRestart, kCrashPage, kNothing };
  struct Case {
    const char* name;
    bool iniExists;
    int storedTime;  // seconds before now (negative: after now); ignored without ini
    int storedCount;
    bool gameHost;
    Outcome outcome;
    std::optional<int> timeAfter;  // seconds before now, as stored afterwards
    int countAfter;
  } cases[] = {
      {"first crash ever, no Config.ini", false, 0, 0, false, kRestart, 0, 1},
      {"first crash, no burst yet", true, kNow, 0, false, kRestart, 0, 1},  // stored time 0
      {"second crash 30 s later", true, 30, 1, false, kRestart, 30, 2},
      {"third crash at 50 s", true, 50, 2, false, kCrashPage, 50, 2},
      {"fourth crash at 55 s", true, 55, 2, false, kCrashPage, 55, 2},
      {"third crash at exactly 60 s", true, 60, 2, false, kCrashPage, 60, 2},
      {"61 s later a new burst starts", true, 61, 2, false, kRestart, 0, 1},
      {"clock set back before the burst", true, -100, 2, false, kRestart, 0, 1},
      {"game host crash with a count of 2", true, 20, 2, true, kCrashPage, 20, 2},
      {"game host crash with a count of 1", true, 20, 1, true, kNothing, 20, 1},
      {"game host crash, no burst", true, kNow, 0, true, kNothing, kNow, 0},
      {"game host crash, clock set back", true, -100, 2, true, kNothing, -100, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ::DeleteFileW(Ini().c_str());
    if (c.iniExists) {
      WriteBytes(Ini(), "[AppInfo]\r\nVerExt=55\r\nCrashTime=" + std::to_string(kNow - c.storedTime) +
                            "\r\nCrashCount=" + std::to_string(c.storedCount) + "\r\n");
    }
    const std::wstring dump = folder_.Write(L"20240101_3000_pc_VxLudorax.exe.dmp", PatternBytes(64));
    Run(c.gameHost ? L"reason=12&gameurl=http://g/p&file=" + dump : L"reason=3003&file=" + dump);

    switch (c.outcome) {
      case kRestart:
        EXPECT_EQ(opened_, std::vector<Opened>{Restart()});
        EXPECT_EQ(sleeps_, std::vector<DWORD>{5000});
        break;
      case kCrashPage:
        EXPECT_EQ(opened_, std::vector<Opened>{CrashPage()});
        EXPECT_TRUE(sleeps_.empty());
        break;
      case kNothing:
        EXPECT_TRUE(opened_.empty());
        EXPECT_TRUE(sleeps_.empty());
        break;
    }
    EXPECT_EQ(IniValue(L"CrashTime"), c.timeAfter ? std::optional<int>(kNow - *c.timeAfter) : std::nullopt);
    EXPECT_EQ(IniValue(L"CrashCount"), c.countAfter);
    EXPECT_EQ(IniValue(L"VerExt"), c.iniExists ? std::optional<int>(55) : std::nullopt) << "never written";
    EXPECT_EQ(::GetFileAttributesW((Ini() + L".new").c_str()), INVALID_FILE_ATTRIBUTES) << "no copy left behind";

    const auto stats = Stats();
    ASSERT_EQ(stats.size(), 1u);
    EXPECT_EQ(QueryParameter(stats[0].query, "ev"), c.gameHost ? "gamecrash" : "crash");
    EXPECT_EQ(server_.RequestsFor("/dump/upload").size(), 1u);
  }
}

TEST_F(CrashReportFlowTest, StatisticCarriesTheEncodedLineWithoutTheToken) {
  const std::wstring line =
      L"reason=1001&gameurl=http://g/p?a=1&zftoken=SECRET&b=2&file=" + folder_.File(L"x.dmp");
  Run(line);
  const auto stats = Stats();
  ASSERT_EQ(stats.size(), 1u);
  EXPECT_EQ(stats[0].query.find("SECRET"), std::string::npos) << stats[0].query;
  const std::string value = QueryParameter(stats[0].query, "val");
  EXPECT_EQ(value.find_first_of("&=?/: "), std::string::npos) << "one query value: " << value;
  EXPECT_EQ(UrlDecode(value), WideToUtf8(L"reason=1001&gameurl=http://g/p?a=1&b=2&file=" + folder_.File(L"x.dmp")));
  EXPECT_EQ(QueryParameter(stats[0].query, "ev"), "gamecrash");
}

TEST_F(CrashReportFlowTest, OnlyADumpInTheProgramFolderIsUploaded) {
  TempFolder elsewhere;
  const std::string dumpBytes = PatternBytes(300);
  const std::wstring outside = elsewhere.Write(L"o.dmp", dumpBytes);
  const std::wstring notDump = folder_.Write(L"secret.txt", dumpBytes);
  const std::wstring inside = folder_.Write(L"in.dmp", dumpBytes);
  const std::wstring climbing = folder_.Path() + L"\\..\\" +
                                elsewhere.Path().substr(elsewhere.Path().rfind(L'\\') + 1) + L"\\o.dmp";
  struct Case {
    const char* name;
    std::wstring path;
    std::wstring reason;
    bool uploaded;
    std::string reasonSent;
  } cases[] = {
      {"in the program folder", inside, L"3003", true, "3003"},
      {"in the folder by another spelling", folder_.Path() + L"\\.\\in.dmp", L"1", true, "1"},
      {"in another folder", outside, L"3003", false, "3003"},
      {"not a dump", notDump, L"3003", false, "3003"},
      {"climbing out with ..", climbing, L"3003", false, "3003"},
      {"a reason that is no integer", inside, L"3003\r\nX: y", true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Run(L"reason=" + c.reason + L"&gameurl=&file=" + c.path);
    const auto uploads = server_.RequestsFor("/dump/upload");
    ASSERT_EQ(uploads.size(), 1u);
    const std::string fields = FieldsBlock({{"reason", c.reasonSent}});
    const std::string baseName = WideToUtf8(c.path.substr(c.path.rfind(L'\\') + 1));
    EXPECT_TRUE(uploads[0].body == (c.uploaded ? FilePartHeader("file", "in.dmp") + dumpBytes + fields : fields))
        << uploads[0].body.size() << " bytes";
  }
}

TEST(DumpFileCheck, AcceptsOnlyARegularDumpDirectlyInTheFolder) {
  TempFolder folder;
  folder.Write(L"a.dmp", "MDMP");
  folder.Write(L"sub\\b.dmp", "MDMP");
  ::CreateDirectoryW(folder.File(L"d.dmp").c_str(), nullptr);
  const std::wstring& f = folder.Path();
  struct Case {
    std::wstring path;
    std::wstring result;
  } cases[] = {
      {f + L"\\a.dmp", f + L"\\a.dmp"},
      {f + L"\\sub\\..\\a.dmp", f + L"\\a.dmp"},
      {f + L"/a.dmp", f + L"\\a.dmp"},
      {f + L"\\sub\\b.dmp", L""},
      {f + L"\\sub\\..\\..\\a.dmp", L""},
      {f + L"\\missing.dmp", L""},
      {f + L"\\d.dmp", L""},
      {f + L"\\a.dmp:stream.dmp", L""},
      {f + L"\\COM1.dmp", L""},
      {L"a.dmp", L""},
      {L"", L""},
  };
  for (const Case& c : cases) EXPECT_EQ(UploadableDumpPath(c.path, f), c.result) << WideToUtf8(c.path);
}

TEST_F(CrashReportFlowTest, UninstallOpensTheSurveyAndUploadsNothing) {
  for (const wchar_t* line : {L"from=uninstall", L"--from=uninstall /S", L"reason=3&from=uninstall&file=x.dmp"}) {
    SCOPED_TRACE(WideToUtf8(line));
    ::DeleteFileW(Ini().c_str());
    Run(line);
    const Opened survey{server_.BaseUrlW() + L"/site/uninstall?boxversion=3000&channelid=" + kEncodedChannel, L""};
    EXPECT_EQ(opened_, std::vector<Opened>{survey});
    const auto stats = Stats();
    ASSERT_EQ(stats.size(), 1u);
    EXPECT_EQ(QueryParameter(stats[0].query, "ev"), "uninstall");
    EXPECT_EQ(QueryParameter(stats[0].query, "val"), "");
    EXPECT_TRUE(server_.RequestsFor("/dump/upload").empty());
    EXPECT_TRUE(sleeps_.empty());
    EXPECT_EQ(::GetFileAttributesW(Ini().c_str()), INVALID_FILE_ATTRIBUTES);
  }
}

}  // namespace
