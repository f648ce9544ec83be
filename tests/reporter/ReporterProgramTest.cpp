// Nimbrelle.exe as a program, in a folder of its own with its config.xml (the report and
// statistics server is the local test server) and a stub VxLudorax.exe that records how
// it was started: a real crash of a test program reaches the server with its dump and
// restarts the main program; an uninstall opens the survey in the browser that Wine's
// winebrowser runs (a recording script here) and uploads nothing.
#include <gtest/gtest.h>

#include "tests/fixtures/LocalTestServer.h"  // winsock2 before windows.h

#include <string>

#include "shared/Holders.h"
#include "shared/SetupConf.h"
#include "shared/SetupConfConstants.h"
#include "shared/SystemHelpers.h"
#include "shared/TextHelpers.h"
#include "tests/fixtures/ProcessStarter.h"
#include "tests/fixtures/WineBrowserOverride.h"
#include "tests/reporter/ReporterTestSupport.h"

using namespace ludorax;
using namespace reporter_test;
using ludorax::testing::LocalTestServer;
using ludorax::testing::RecordedRequest;
using ludorax::testing::RunToEnd;
using ludorax::testing::WineBrowserOverride;

namespace {

constexpr DWORD kProgramTimeoutMs = 60000;

class ReporterProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server_.Start());
    AnswerReports(server_);
    WriteConfig(Folder(), server_.BaseUrlW());
    WriteBytes(Beside(L"Config.ini"), "[AppInfo]\r\nVerExt=77\r\n");
    TearDown();  // what an interrupted run left
  }

  void TearDown() override {
    for (const wchar_t* made : {L"VxLudorax.line", L"browser-calls.txt", L"probe-crash.dmp"})
      ::DeleteFileW(Beside(made).c_str());
  }

  static std::wstring Beside(const wchar_t* name) { return BesideThisProgram(name); }
  static std::wstring Folder() {
    std::wstring any = Beside(L"x");
    return any.substr(0, any.size() - 2);
  }
  // What the settings store gives the reporter in this folder.
  static std::wstring Setting(int key) {
    CSetupConf settings({Beside(L"Nimbrelle.exe"), GetUserDataPath(), kRunKeyPath});
    settings.Load();
    return settings.GetValue(key);
  }

  LocalTestServer server_;
};

TEST_F(ReporterProgramTest, RealCrashUploadsItsDumpAndRestartsTheMainProgram) {
  EXPECT_EQ(RunToEnd(Beside(L"crash_probe.exe"), L"", kProgramTimeoutMs), DWORD(EXCEPTION_ACCESS_VIOLATION));

  ASSERT_TRUE(server_.WaitForRequests(2, kProgramTimeoutMs)) << "the statistic and the upload";
  const DWORD uploadSeen = ::GetTickCount();
  const auto stats = server_.RequestsFor(kStatPath);
  ASSERT_EQ(stats.size(), 1u);
  EXPECT_EQ(QueryParameter(stats[0].query, "ev"), "crash");

  const auto uploads = server_.RequestsFor("/dump/upload");
  ASSERT_EQ(uploads.size(), 1u);
  const std::string dump = ReadBytes(Beside(L"probe-crash.dmp"));
  ASSERT_GT(dump.size(), 4u);
  EXPECT_EQ(dump.substr(0, 4), "MDMP");
  const std::string expected = FilePartHeader("file", "probe-crash.dmp") + dump + FieldsBlock({{"reason", "3003"}});
  EXPECT_EQ(uploads[0].Header("Content-Length"), std::to_string(136 + 15 + dump.size() + 135));
  EXPECT_TRUE(uploads[0].body == expected) << uploads[0].body.size() << " bytes, " << expected.size() << " expected";
  EXPECT_EQ(uploads[0].Header("Content-Type"), kContentType);

  const std::string restartLine = WaitForFileBytes(Beside(L"VxLudorax.line"), kProgramTimeoutMs);
  ASSERT_FALSE(restartLine.empty()) << "the main program restarted";
  EXPECT_GE(::GetTickCount() - uploadSeen, 4000u) << "restarted after the wait";
  EXPECT_EQ(restartLine, "--from=2");
  EXPECT_EQ(::GetPrivateProfileIntW(L"AppInfo", L"CrashCount", 0, Beside(L"Config.ini").c_str()), 1u);
  EXPECT_EQ(::GetPrivateProfileIntW(L"AppInfo", L"VerExt", 0, Beside(L"Config.ini").c_str()), 77u);
}

TEST_F(ReporterProgramTest, UninstallOpensTheSurveyInTheBrowser) {
  WineBrowserOverride browser(WineBrowserOverride::UnixPath(Beside(L"record-browser.sh")));

  EXPECT_EQ(RunToEnd(Beside(L"Nimbrelle.exe"), L"--from=uninstall", kProgramTimeoutMs), 0u);

  const std::string browserCalls = WaitForFileBytes(Beside(L"browser-calls.txt"), kProgramTimeoutMs);
  ASSERT_FALSE(browserCalls.empty()) << "the browser opened";
  const std::string channel = UrlEncodeComponent(WideToUtf8(Setting(kSetupChannel)));
  EXPECT_EQ(browserCalls,
            WideToUtf8(server_.BaseUrlW()) + "/site/uninstall?boxversion=3000&channelid=" + channel + "\n");

  const auto stats = server_.RequestsFor(kStatPath);
  ASSERT_EQ(stats.size(), 1u);
  EXPECT_EQ(QueryParameter(stats[0].query, "ev"), "uninstall");
  EXPECT_TRUE(server_.RequestsFor("/dump/upload").empty());
  EXPECT_EQ(::GetFileAttributesW(Beside(L"VxLudorax.line").c_str()), INVALID_FILE_ATTRIBUTES);
}

}  // namespace
