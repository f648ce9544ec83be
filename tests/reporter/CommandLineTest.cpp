// The reporter's command line as tables: which path runs, what a crash line gives, the
// reason that is uploaded, and the line the statistic carries.
#include <gtest/gtest.h>

#include "reporter/ReporterCommandLine.h"
#include "tests/reporter/ReporterTestSupport.h"

using namespace ludorax;

TEST(ReporterCommandLine, UninstallMarkerAnywhereChoosesTheUninstallPath) {
  struct Case {
    const wchar_t* line;
    bool uninstall;
  } cases[] = {
      {L"from=uninstall", true},
      {L"--from=uninstall", true},
      {L"/S x=1&from=uninstall&y=2", true},
      {L"reason=1&file=C:\\a.dmp", false},
      {L"FROM=UNINSTALL", false},
      {L"from=uninstal", false},
      {L"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsUninstallLine(c.line), c.uninstall) << WideToUtf8(c.line);
}

TEST(ReporterCommandLine, KeysStartAPieceAndALaterPieceWins) {
  struct Case {
    const char* name;
    const wchar_t* line;
    const wchar_t* dump;
    const wchar_t* reason;
    const wchar_t* gameUrl;
    bool gameHost;
  } cases[] = {
      {"main program", L"reason=3003&file=D:\\app\\a.dmp", L"D:\\app\\a.dmp", L"3003", L"", false},
      {"game host", L"reason=12&gameurl=http://g/play&file=D:\\a.dmp", L"D:\\a.dmp", L"12", L"http://g/play", true},
      {"a URL's own pieces are ignored", L"reason=12&gameurl=http://g/p?a=1&b=2&file=D:\\a.dmp", L"D:\\a.dmp", L"12",
       L"http://g/p?a=1", true},
      {"the dump path, last, wins over a URL's file=", L"reason=1&gameurl=http://g/p?x=1&file=evil.dmp&file=D:\\a.dmp",
       L"D:\\a.dmp", L"1", L"http://g/p?x=1", true},
      {"profile=3 is no file", L"reason=1&gameurl=http://g/p?a=1&profile=3", L"", L"1", L"http://g/p?a=1", true},
      {"xreason= neither sets the reason nor hides the URL", L"reason=5&gameurl=http://g/p?xreason=7", L"", L"5",
       L"http://g/p?xreason=7", true},
      {"an empty game URL is still a game host", L"reason=1001&gameurl=&file=D:\\a.dmp", L"D:\\a.dmp", L"1001", L"",
       true},
      {"an empty value does not overwrite", L"file=D:\\a.dmp&file=&reason=3&reason=", L"D:\\a.dmp", L"3", L"", false},
      {"keys are case-sensitive", L"REASON=3&File=D:\\a.dmp", L"", L"", L"", false},
      {"text before a key", L" reason=3& file=D:\\a.dmp", L"", L"", L"", false},
      {"empty line", L"", L"", L"", L"", false},
  };
  for (const Case& c : cases) {
    const CrashReportLine read = ReadCrashReportLine(c.line);
    EXPECT_EQ(read.dumpPath, c.dump) << c.name;
    EXPECT_EQ(read.reason, c.reason) << c.name;
    EXPECT_EQ(read.gameUrl, c.gameUrl) << c.name;
    EXPECT_EQ(read.gameHostCrash, c.gameHost) << c.name;
  }
}

TEST(ReporterCommandLine, ReasonIsUploadedOnlyAsAnInteger) {
  struct Case {
    const wchar_t* reason;
    const wchar_t* uploaded;
  } cases[] = {
      {L"3003", L"3003"},     {L"0", L"0"},           {L"-5", L"-5"},
      {L"2147483647", L"2147483647"}, {L"-2147483648", L"-2147483648"}, {L"2147483648", L""},
      {L"007", L""},          {L"-0", L""},           {L"+5", L""},
      {L" 5", L""},           {L"12abc", L""},        {L"\r\nX-Evil: 1", L""},
      {L"", L""},
  };
  for (const Case& c : cases) EXPECT_EQ(UploadReason(c.reason), c.uploaded) << WideToUtf8(c.reason);
}

TEST(ReporterCommandLine, StatisticLineLosesEverySessionToken) {
  struct Case {
    const wchar_t* line;
    const wchar_t* kept;
  } cases[] = {
      {L"reason=3&file=D:\\a.dmp", L"reason=3&file=D:\\a.dmp"},
      {L"reason=1&gameurl=http://g/p?a=1&zftoken=SECRET&b=2&file=D:\\a.dmp",
       L"reason=1&gameurl=http://g/p?a=1&b=2&file=D:\\a.dmp"},
      {L"reason=1&gameurl=http://g/p?zftoken=SECRET&file=D:\\a.dmp", L"reason=1&gameurl=http://g/p?&file=D:\\a.dmp"},
      {L"zftoken=SECRET", L""},
  };
  for (const Case& c : cases) EXPECT_EQ(LineWithoutSessionToken(c.line), c.kept) << WideToUtf8(c.line);
}
