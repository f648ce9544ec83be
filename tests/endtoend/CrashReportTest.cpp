// Crashes of the shipped programs, end to end: VxLudorax.exe opens a game in a tab, its
// Fennimor.exe is crashed from outside by a thread at an invalid address, then the main
// program the same way. Each writes a minidump beside itself and starts the real
// Nimbrelle.exe, which reports the crash to the portal (the local test server) and
// uploads the dump; after the main program's crash it starts it again with "--from=2".
// The programs run outside any debugger: under one the crash filter writes nothing.
#include <winsock2.h>  // before windows.h: the test server needs it first
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "shared/Holders.h"
#include "shared/TextHelpers.h"
#include "tests/endtoend/GameClientFolder.h"
#include "tests/fixtures/LocalTestServer.h"
#include "tests/fixtures/ProcessStarter.h"

namespace ludorax::endtoend {
namespace {

using testing::LocalTestServer;
using testing::RecordedRequest;

// Wine's dump writer reads every module of the crashed program: a minute or two here.
constexpr DWORD kDumpWaitMs = 240000;
// The reporter waits 5 s before it starts the main program again.
constexpr DWORD kRestartWaitMs = 60000;
constexpr char kCrashGuestToken[] = "E2ECRASHTOKEN";
constexpr char kStatPath[] = "/stat/event";
constexpr char kUploadPath[] = "/dump/upload";

std::string Parameter(const std::string& query, const std::string& name) {
  const std::string key = name + "=";
  for (size_t start = 0; start <= query.size();) {
    size_t end = query.find('&', start);
    if (end == std::string::npos) end = query.size();
    if (query.compare(start, key.size(), key) == 0) return UrlDecode(query.substr(start + key.size(), end - start - key.size()));
    start = end + 1;
  }
  return {};
}

// The decoded values of the statistics events of one name.
std::vector<std::string> EventValues(const LocalTestServer& portal, const std::string& event) {
  std::vector<std::string> values;
  for (const RecordedRequest& request : portal.RequestsFor(kStatPath)) {
    if (Parameter(request.query, "event") == event) values.push_back(Parameter(request.query, "value"));
  }
  return values;
}

std::string ReadBytes(const std::wstring& path) {
  std::ifstream in(path.c_str(), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The dumps in the folder whose names end with `tail`.
std::vector<std::wstring> DumpsEndingWith(const std::wstring& folder, const std::wstring& tail) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW found;
  HANDLE find = ::FindFirstFileW((folder + L"\\*.dmp").c_str(), &found);
  if (find == INVALID_HANDLE_VALUE) return names;
  do {
    const std::wstring name = found.cFileName;
    if (name.size() > tail.size() && name.compare(name.size() - tail.size(), tail.size(), tail) == 0)
      names.push_back(name);
  } while (::FindNextFileW(find, &found));
  ::FindClose(find);
  return names;
}

// <yyyyMMddhhmmssmmm>_3000_<machine id>_<program>.dmp
bool NamedAsDumpsAre(const std::wstring& name) {
  return name.size() > 23 && name.find_first_not_of(L"0123456789") == 17 && name.compare(17, 6, L"_3000_") == 0;
}

void DeleteDumps(const std::wstring& folder) {
  for (const std::wstring& name : DumpsEndingWith(folder, L".dmp")) ::DeleteFileW((folder + L"\\" + name).c_str());
}

// Crashes the process by a thread of its own that starts at an invalid address; its exit
// code, or kProcessDidNotEnd.
DWORD CrashFromOutside(DWORD processId) {
  UniqueHandle process(::OpenProcess(PROCESS_CREATE_THREAD | PROCESS_QUERY_INFORMATION | PROCESS_VM_OPERATION |
                                         PROCESS_VM_READ | PROCESS_VM_WRITE | PROCESS_TERMINATE | SYNCHRONIZE,
                                     FALSE, processId));
  if (!process) return testing::kProcessNotStarted;
  UniqueHandle thread(::CreateRemoteThread(process.Get(), nullptr, 0,
                                           reinterpret_cast<LPTHREAD_START_ROUTINE>(static_cast<ULONG_PTR>(0x10)),
                                           nullptr, 0, nullptr));
  if (!thread) return testing::kProcessNotStarted;
  return testing::WaitForExit(process.Get(), kDumpWaitMs);
}

DWORD ProcessOf(HWND window) {
  DWORD id = 0;
  ::GetWindowThreadProcessId(window, &id);
  return id;
}

// The upload's "reason" field and the file part's file name.
struct Upload {
  std::string reason;
  std::string fileName;
  std::string dump;
};
Upload ReadUpload(const RecordedRequest& request) {
  Upload upload;
  const std::string& body = request.body;
  const std::string nameKey = "filename=\"";
  if (size_t at = body.find(nameKey); at != std::string::npos) {
    at += nameKey.size();
    upload.fileName = body.substr(at, body.find('"', at) - at);
    const size_t start = body.find("\r\n\r\n", at);
    const size_t end = body.find("\r\n--", start);
    if (start != std::string::npos && end != std::string::npos) upload.dump = body.substr(start + 4, end - start - 4);
  }
  const std::string reasonKey = "name=\"reason\"\r\n\r\n";
  if (size_t at = body.find(reasonKey); at != std::string::npos) {
    at += reasonKey.size();
    upload.reason = body.substr(at, body.find("\r\n", at) - at);
  }
  return upload;
}

class CrashReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(portal_.Start());
    portal_.SetReply("/api/guest", PortalReply(std::string(R"({"code":1,"data":{"user_id":"900","token":")") +
                                             kCrashGuestToken + R"(","username":"guest900","logintype":5,"timeout":"120"}})",
                                         "application/json; charset=utf-8"));
    portal_.SetReply("/game/start", PortalReply("<html><body>game 12</body></html>", "text/html; charset=utf-8"));
    portal_.SetReply(kUploadPath, PortalReply("{}", "application/json"));
    CleanFolder();
  }
  void TearDown() override { CleanFolder(); }

  // No crash counters from an earlier run (three within a minute would open the crash
  // page instead of the restart), and no dumps.
  void CleanFolder() {
    ::DeleteFileW((Folder() + L"\\Config.ini").c_str());
    DeleteDumps(Folder());
  }
  // As the programs see it: with backslashes only.
  static std::wstring Folder() {
    std::wstring folder = LUDORAX_BINARY_DIR L"\\tests\\endtoend";
    std::replace(folder.begin(), folder.end(), L'/', L'\\');
    return folder;
  }

  LocalTestServer portal_;
};

TEST_F(CrashReportTest, CrashedProgramsWriteDumpsThatTheReporterUploads) {
  const std::wstring title = L"Ludorax crash report " + std::to_wstring(::GetCurrentProcessId());
  GameClientFolder folder(portal_.Port(), title);
  testing::StartedProcess main = testing::StartProcess(folder.Program(), kGameLine);
  ASSERT_TRUE(main) << main.error;
  // No program is left behind when the test stops early.
  struct EndOnExit {
    HANDLE process;
    ~EndOnExit() { testing::WaitForExit(process, 0); }
  } endMain{main.process.Get()};
  HWND mainWindow = WaitForMainWindow(title, kStartWaitMs);
  ASSERT_NE(nullptr, mainWindow);

  // The game's page is asked for once the host has its navigate command.
  HWND hostWindow = nullptr;
  ASSERT_TRUE(Eventually(
      [&] {
        hostWindow = ::FindWindowExW(mainWindow, nullptr, L"class-zefo-fennimor", nullptr);
        return hostWindow && !portal_.RequestsFor("/game/start").empty();
      },
      kStartWaitMs));
  ::Sleep(500);  // the navigate command has been taken

  // The game host.
  EXPECT_EQ(CrashFromOutside(ProcessOf(hostWindow)), DWORD(EXCEPTION_ACCESS_VIOLATION));
  ASSERT_TRUE(Eventually([&] { return !portal_.RequestsFor(kUploadPath).empty(); }, kStepWaitMs));
  const std::vector<std::wstring> hostDumps = DumpsEndingWith(Folder(), L"_Fennimor.exe.dmp");
  ASSERT_EQ(hostDumps.size(), 1u);
  EXPECT_TRUE(NamedAsDumpsAre(hostDumps[0])) << WideToUtf8(hostDumps[0]);
  const std::string hostDump = ReadBytes(Folder() + L"\\" + hostDumps[0]);
  EXPECT_EQ(hostDump.substr(0, 4), "MDMP");

  const std::vector<std::string> gameCrashes = EventValues(portal_, "gamecrash");
  ASSERT_EQ(gameCrashes.size(), 1u);
  // The reporter's line, as the host wrote it: the game URL is one encoded value, without
  // the session token.
  const std::string& hostLine = gameCrashes[0];
  EXPECT_EQ(hostLine.rfind("reason=1001&gameurl=http%3A%2F%2F127.0.0.1%3A" + std::to_string(portal_.Port()) +
                               "%2Fgame%2Fstart%3F",
                           0),
            0u)
      << hostLine;
  EXPECT_NE(hostLine.find("gameid%3D12%26serverid%3D3"), std::string::npos) << hostLine;
  EXPECT_EQ(hostLine.find(kCrashGuestToken), std::string::npos) << hostLine;
  EXPECT_EQ(hostLine.find("zftoken"), std::string::npos) << hostLine;
  EXPECT_EQ(hostLine.substr(hostLine.find("&file=") + 6), WideToUtf8(Folder() + L"\\" + hostDumps[0]));
  const Upload hostUpload = ReadUpload(portal_.RequestsFor(kUploadPath)[0]);
  EXPECT_EQ(hostUpload.reason, "1001");
  EXPECT_EQ(hostUpload.fileName, WideToUtf8(hostDumps[0]));
  EXPECT_TRUE(hostUpload.dump == hostDump) << hostUpload.dump.size() << " bytes sent of " << hostDump.size();
  EXPECT_TRUE(::IsWindow(mainWindow)) << "a game host's crash leaves the main program running";

  // The main program.
  EXPECT_EQ(CrashFromOutside(main.id), DWORD(EXCEPTION_ACCESS_VIOLATION));
  ASSERT_TRUE(Eventually([&] { return portal_.RequestsFor(kUploadPath).size() >= 2; }, kStepWaitMs));
  const std::vector<std::wstring> mainDumps = DumpsEndingWith(Folder(), L"_VxLudorax.exe.dmp");
  ASSERT_EQ(mainDumps.size(), 1u);
  EXPECT_TRUE(NamedAsDumpsAre(mainDumps[0])) << WideToUtf8(mainDumps[0]);
  const std::string mainDump = ReadBytes(Folder() + L"\\" + mainDumps[0]);
  EXPECT_EQ(mainDump.substr(0, 4), "MDMP");
  const std::vector<std::string> crashes = EventValues(portal_, "crash");
  ASSERT_EQ(crashes.size(), 1u);
  const Upload mainUpload = ReadUpload(portal_.RequestsFor(kUploadPath)[1]);
  EXPECT_EQ(crashes[0], "reason=" + mainUpload.reason + "&file=" + WideToUtf8(Folder() + L"\\" + mainDumps[0]));
  EXPECT_FALSE(mainUpload.reason.empty());
  EXPECT_EQ(mainUpload.reason.find_first_not_of("-0123456789"), std::string::npos) << mainUpload.reason;
  EXPECT_EQ(mainUpload.fileName, WideToUtf8(mainDumps[0]));
  EXPECT_TRUE(mainUpload.dump == mainDump) << mainUpload.dump.size() << " bytes sent of " << mainDump.size();

  // Back with "--from=2": its start event says so. Then the test closes it.
  HWND restarted = nullptr;
  ASSERT_TRUE(Eventually(
      [&] {
        restarted = ::FindWindowW(L"class-zefo-ludorax", title.c_str());
        return restarted && ProcessOf(restarted) != main.id;
      },
      kRestartWaitMs));
  EXPECT_TRUE(Eventually(
      [&] {
        const std::vector<std::string> starts = EventValues(portal_, "init");
        return std::find(starts.begin(), starts.end(), "from=2") != starts.end();
      },
      kStepWaitMs));
  UniqueHandle again(::OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION | PROCESS_TERMINATE, FALSE,
                                   ProcessOf(restarted)));
  ASSERT_TRUE(::PostMessageW(restarted, WM_CLOSE, 0, 0));
  EXPECT_NE(testing::WaitForExit(again.Get(), kStepWaitMs), testing::kProcessDidNotEnd);
}

}  // namespace
}  // namespace ludorax::endtoend
