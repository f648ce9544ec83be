// VxLudorax.exe as a program: the single instance and the hand-over between two
// processes, the end without the engine, and its registration with the shell of the test
// prefix (the install-state report of start source 1, and what a normal start leaves), and
// its download folder off the host's root. Each test copies the program into a folder
// of its own with a config.xml whose window title and mutex suffix are the test's, so that
// tests and other runs never meet.
#include <winsock2.h>  // before windows.h: the test server needs it first
#include <windows.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <cstring>
#include <cwctype>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "component/ComponentConstants.h"
#include "component/DownloadConstants.h"
#include "shared/Holders.h"
#include "shared/Md5.h"
#include "shared/SetupConf.h"
#include "shared/SystemConstants.h"
#include "shared/SystemHelpers.h"
#include "shared/TextHelpers.h"
#include "shell/BoxWindowClass.h"
#include "shell/MainWindowMessages.h"
#include "shell/SciterBaseWnd.h"
#include "shell/InstallConstants.h"
#include "shell/ShellConstants.h"
#include "tests/fixtures/LocalTestServer.h"
#include "tests/fixtures/ProcessStarter.h"
#include "tests/shared/MessagePump.h"
#include "tests/shared/ShellLinkReader.h"
#include "tests/shared/TempFolder.h"

namespace ludorax {
namespace {

// Generous: in a fresh Wine prefix the main window's first WebBrowser control takes its
// set-up on the UI thread, which can hold the window for over 20 s while other tests run.
constexpr DWORD kExitWaitMs = 60000;

std::wstring Unique(const wchar_t* what) {
  return std::wstring(what) + L"-" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
         std::to_wstring(::GetTickCount());
}

// The program and what it reads, in a folder of its own.
class ProgramFolder {
 public:
  ProgramFolder(const std::wstring& title, uint16_t statPort, bool withEngine) {
    const std::wstring bin = LUDORAX_BIN_DIR;
    Copy(bin + L"/VxLudorax.exe", L"VxLudorax.exe");
    Copy(bin + L"/ipc.dll", L"ipc.dll");  // the channel to the game hosts
    if (withEngine) {
      Copy(bin + L"/sciter32.dll", L"sciter32.dll");
      Copy(bin + L"/res/html/head.html", L"res\\html\\head.html");
      Copy(bin + L"/res/html/css/head.css", L"res\\html\\css\\head.css");
      Copy(bin + L"/res/html/js/head.js", L"res\\html\\js\\head.js");
      Copy(bin + L"/res/html/js/tool.js", L"res\\html\\js\\tool.js");
    }
    const std::string stat = "http://127.0.0.1:" + std::to_string(statPort) +
                             "/stat/event?channel=%s&amp;ver=%s&amp;pcid=%s&amp;time=%d&amp;event=%s&amp;value=%s";
    folder_.Write(L"config.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<config>\n<url id=\"12\">" + stat +
                                     "</url>\n<size id=\"100\">640,400</size>\n<string id=\"100\">" +
                                     WideToUtf8(title) + "</string>\n</config>\n");
  }
  std::wstring Exe() const { return folder_.File(L"VxLudorax.exe"); }
  std::wstring Folder() const { return folder_.Path() + L"\\"; }

 private:
  void Copy(const std::wstring& from, const wchar_t* to) {
    const std::wstring relative = to;
    for (size_t slash = relative.find(L'\\'); slash != std::wstring::npos; slash = relative.find(L'\\', slash + 1))
      ::CreateDirectoryW(folder_.File(relative.substr(0, slash).c_str()).c_str(), nullptr);
    ASSERT_TRUE(::CopyFileW(from.c_str(), folder_.File(to).c_str(), FALSE)) << WideToUtf8(from);
  }
  TempFolder folder_;
};

// The program's end, within the generous wait above.
DWORD WaitExit(const testing::StartedProcess& process) {
  return testing::WaitForExit(process.process.Get(), kExitWaitMs);
}

class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    suffix_ = Unique(L"-test");
    ::SetEnvironmentVariableW(kInstanceSuffixVariable, suffix_.c_str());
    ASSERT_TRUE(server_.Start());
  }
  void TearDown() override {
    ::SetEnvironmentVariableW(kInstanceSuffixVariable, nullptr);
    server_.Stop();
  }
  std::wstring MutexName() const { return std::wstring(kInstanceMutexName) + suffix_; }

  std::wstring suffix_;
  testing::LocalTestServer server_;
};

// Stands in for the running instance and keeps what WM_COPYDATA brought.
class RunningInstance : public SciterBaseWnd<RunningInstance> {
 public:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, bool* handled) override {
    if (message == WM_COPYDATA) {
      const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
      type = data->dwData;
      bytes = data->cbData;
      line.assign(static_cast<const wchar_t*>(data->lpData), data->cbData / sizeof(wchar_t));
      *handled = true;
      return TRUE;
    }
    return SciterBaseWnd::HandleMessage(message, wParam, lParam, handled);
  }
  ULONG_PTR type = 99;
  DWORD bytes = 0;
  std::wstring line;
};

TEST_F(ProgramTest, SecondStartHandsItsExactLineOverAndEnds) {
  RegisterBoxWindowClass(::GetModuleHandleW(nullptr), nullptr);
  const std::wstring title = Unique(L"first");
  UniqueHandle mutex(::CreateMutexW(nullptr, TRUE, MutexName().c_str()));
  RunningInstance first;
  ASSERT_EQ(first.Create(0, 0, 100, 100, title.c_str()), 1);
  ProgramFolder program(title, server_.Port(), false);

  const std::wstring line = L"gid=12&sid=3&from=101&gameurl=YWlkPTU=";
  const testing::StartedProcess second = testing::StartProcess(program.Exe(), line);
  ASSERT_TRUE(second);
  EXPECT_TRUE(testing::PumpUntil(
      [&] { return ::WaitForSingleObject(second.process.Get(), 0) == WAIT_OBJECT_0; }, kExitWaitMs));
  EXPECT_EQ(WaitExit(second), 0u);
  EXPECT_EQ(first.type, 0u);
  EXPECT_EQ(first.bytes, line.size() * sizeof(wchar_t));  // no terminating zero
  EXPECT_EQ(first.line, line);
}

TEST_F(ProgramTest, RunningInstanceIsRestoredByASecondStart) {
  const std::wstring title = Unique(L"main");
  ProgramFolder program(title, server_.Port(), true);
  const testing::StartedProcess first = testing::StartProcess(program.Exe(), L"from=101");
  ASSERT_TRUE(first);
  HWND main = nullptr;
  ASSERT_TRUE(testing::PumpUntil(
      [&] {
        main = ::FindWindowW(kMainWindowClass, title.c_str());
        return main && ::IsWindowVisible(main);
      },
      kExitWaitMs));
  ASSERT_TRUE(server_.WaitForRequests(1, 10000));
  const auto init = server_.RequestsFor("/stat/event");
  ASSERT_FALSE(init.empty());
  EXPECT_NE(init[0].query.find("event=init&value=from=101"), std::string::npos) << init[0].query;

  ::ShowWindow(main, SW_MINIMIZE);
  ::ShowWindow(main, SW_HIDE);
  const testing::StartedProcess second = testing::StartProcess(program.Exe(), L"gid=5");
  ASSERT_TRUE(second);
  EXPECT_EQ(WaitExit(second), 0u);
  EXPECT_TRUE(::IsWindowVisible(main));
  EXPECT_FALSE(::IsIconic(main));

  ::PostMessageW(main, WM_CLOSE, 0, 0);
  EXPECT_EQ(WaitExit(first), 0u);
}

TEST_F(ProgramTest, TheTrayIconBringsTheWindowBackAndTheProgramEndsWithItsWindow) {
  const std::wstring title = Unique(L"tray");
  ProgramFolder program(title, server_.Port(), true);
  // Autostart: straight to the tray.
  const testing::StartedProcess process = testing::StartProcess(program.Exe(), L"from=3");
  ASSERT_TRUE(process);
  HWND main = nullptr;
  ASSERT_TRUE(testing::PumpUntil([&] { return (main = ::FindWindowW(kMainWindowClass, title.c_str())) != nullptr; },
                                 kExitWaitMs));
  // The program minimises the window, then hides it: seen between the two, it is visible
  // for an instant, so the test waits for the state the start ends in.
  EXPECT_TRUE(testing::PumpUntil([&] { return ::IsIconic(main) && !::IsWindowVisible(main); }, kExitWaitMs));

  // A left click on the icon, as the shell reports it to the window.
  ::PostMessageW(main, WM_TRAY_NOTIFY, kTrayIconId, WM_LBUTTONUP);
  EXPECT_TRUE(testing::PumpUntil([&] { return ::IsWindowVisible(main) && !::IsIconic(main); }, kExitWaitMs));

  ::PostMessageW(main, WM_ENABLE_MAIN, 0, 0);
  EXPECT_TRUE(testing::PumpUntil([&] { return !::IsWindowEnabled(main); }, kExitWaitMs));
  ::PostMessageW(main, WM_ENABLE_MAIN, 0, 1);
  EXPECT_TRUE(testing::PumpUntil([&] { return ::IsWindowEnabled(main) != FALSE; }, kExitWaitMs));

  // Page "min" is not the tray: the window stays in the taskbar.
  ::PostMessageW(main, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  EXPECT_TRUE(testing::PumpUntil([&] { return ::IsIconic(main) != FALSE; }, kExitWaitMs));
  EXPECT_TRUE(::IsWindowVisible(main));

  // A session end that does not happen leaves it running.
  ::SendMessageTimeoutW(main, WM_QUERYENDSESSION, 0, 0, SMTO_ABORTIFHUNG, 5000, nullptr);
  ::SendMessageTimeoutW(main, WM_ENDSESSION, FALSE, 0, SMTO_ABORTIFHUNG, 5000, nullptr);
  EXPECT_EQ(WAIT_TIMEOUT, ::WaitForSingleObject(process.process.Get(), 0));

  // The login worker and the icon thread end with the window, so the process does too.
  ::PostMessageW(main, WM_CLOSE, 0, 0);
  EXPECT_EQ(WaitExit(process), 0u);
  std::string events;
  for (const auto& request : server_.RequestsFor("/stat/event")) events += request.query + "\n";
  EXPECT_NE(std::string::npos, events.find("event=start&value=utime=")) << events;
  EXPECT_NE(std::string::npos, events.find("event=quit&value=utime=")) << events;
}

// The download manager picks a folder among the drives of the test prefix, where Z: is the
// host's root: the program keeps the folder in the shared options of the prefix and writes
// nothing there (the probe of a folder check, the folder made to look at it).
TEST_F(ProgramTest, TheDownloadFolderStaysOffTheHostsRoot) {
  const std::wstring hostRoot = L"Z:\\";
  const std::wstring probe = hostRoot + kFolderProbeFileName;
  const std::wstring hostFolder = hostRoot + L"Ludorax";
  ASSERT_FALSE(FileExists(probe)) << "left at the host's root by an earlier run";
  ASSERT_EQ(::GetFileAttributesW(hostFolder.c_str()), INVALID_FILE_ATTRIBUTES) << "left by an earlier run";
  const std::wstring title = Unique(L"downloads");
  ProgramFolder program(title, server_.Port(), true);
  // The first start writes the folder it chose; the second checks the folder it finds.
  for (int start = 1; start <= 2; ++start) {
    SCOPED_TRACE(start);
    const testing::StartedProcess process = testing::StartProcess(program.Exe(), L"from=101");
    ASSERT_TRUE(process);
    HWND main = nullptr;
    ASSERT_TRUE(testing::PumpUntil([&] { return (main = ::FindWindowW(kMainWindowClass, title.c_str())) != nullptr; },
                                   kExitWaitMs));
    ::PostMessageW(main, WM_CLOSE, 0, 0);
    EXPECT_EQ(WaitExit(process), 0u);
  }
  const std::wstring option = kOptionDownloadFolder;
  const size_t slash = option.find(L'\\');
  wchar_t folder[MAX_PATH] = {};
  ::GetPrivateProfileStringW(option.substr(0, slash).c_str(), option.substr(slash + 1).c_str(), L"", folder, MAX_PATH,
                             (GetSpecialFolderPath(CSIDL_APPDATA) + L"\\" + kUserDataFolderName + L"\\" +
                              kVelIniFileName)
                                 .c_str());
  EXPECT_GT(wcslen(folder), 3u);
  EXPECT_NE(::towupper(folder[0]), L'Z') << WideToUtf8(folder);
  EXPECT_FALSE(FileExists(probe));
  EXPECT_EQ(::GetFileAttributesW(hostFolder.c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(ProgramTest, WithoutTheEngineTheProgramEndsWithMinusOne) {
  ProgramFolder program(Unique(L"no-engine"), server_.Port(), false);
  const testing::StartedProcess process = testing::StartProcess(program.Exe(), L"");
  ASSERT_TRUE(process);
  EXPECT_EQ(WaitExit(process), static_cast<DWORD>(-1));
}

// ---- The update package that a previous run downloaded ----

// The program in a folder of its own (without the engine, so that a start of the client
// ends with -1) and a stand-in package in that program's data folder, which records its
// command line beside itself (crash_line_recorder): the marker that it ran.
class PendingUpdateTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    program_ = std::make_unique<ProgramFolder>(Unique(L"update"), server_.Port(), false);
    dataFolder_ = program_->Folder() + L"data";
    ASSERT_TRUE(::CreateDirectoryW(dataFolder_.c_str(), nullptr));
  }
  void TearDown() override {
    CSetupConf* settings = CSetupConf::GetInstance();
    settings->Load();
    settings->SetValue(kSetupUpdate, L"");
    settings->Save();
    program_.reset();
    ProgramTest::TearDown();
  }

  // The stand-in package under <data folder>\<name>.exe, or under its MD5 when `name` is
  // empty; with a byte more after its digest was taken when `tamper`.
  std::wstring PlacePackage(const std::wstring& name, bool tamper) {
    const std::wstring source = LUDORAX_BINARY_DIR L"/tests/crash_line_recorder.exe";
    const std::wstring package = dataFolder_ + L"\\" + (name.empty() ? ToLowerCopy(Md5HexOfFile(source)) : name) + L".exe";
    EXPECT_TRUE(::CopyFileW(source.c_str(), package.c_str(), FALSE));
    if (tamper) {
      UniqueFile file(::CreateFileW(package.c_str(), FILE_APPEND_DATA, 0, nullptr, OPEN_EXISTING, 0, nullptr));
      DWORD written = 0;
      EXPECT_TRUE(::WriteFile(file.Get(), "x", 1, &written, nullptr));
    }
    return package;
  }
  static std::wstring MarkerOf(const std::wstring& package) { return package.substr(0, package.size() - 4) + L".line"; }

  // Starts the program with the package named in the settings; its exit code.
  DWORD StartWithPendingUpdate(const std::wstring& package) {
    CSetupConf* settings = CSetupConf::GetInstance();
    settings->SetValue(kSetupUpdate, package.c_str());
    EXPECT_TRUE(settings->Save());
    const testing::StartedProcess process = testing::StartProcess(program_->Exe(), L"");
    EXPECT_TRUE(process);
    const DWORD code = process ? WaitExit(process) : 0;
    settings->Load();
    return code;
  }

  std::unique_ptr<ProgramFolder> program_;
  std::wstring dataFolder_;
};

TEST_F(PendingUpdateTest, AVerifiedPackageRunsInsteadOfTheClient) {
  const std::wstring package = PlacePackage(L"", false);
  EXPECT_EQ(0u, StartWithPendingUpdate(package));
  EXPECT_TRUE(testing::PumpUntil([&package] { return FileExists(MarkerOf(package)); }, 20000));
  EXPECT_EQ(L"", CSetupConf::GetInstance()->GetValue(kSetupUpdate));
}

TEST_F(PendingUpdateTest, ATamperedOrMisnamedPackageDoesNotRunAndTheClientStarts) {
  struct Row {
    const char* name;
    std::wstring file;  // empty: named after its digest
    bool tamper;
  } rows[] = {{"tampered", L"", true}, {"misnamed", L"ludorax-update", false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::wstring package = PlacePackage(row.file, row.tamper);
    EXPECT_EQ(static_cast<DWORD>(-1), StartWithPendingUpdate(package));
    EXPECT_FALSE(FileExists(MarkerOf(package)));
    EXPECT_EQ(L"", CSetupConf::GetInstance()->GetValue(kSetupUpdate));
  }
}

// ---- Registration with the shell, in the test prefix's own registry and folders ----

std::wstring StartMenuFolder() { return GetSpecialFolderDir(kProgramsFolderId) + L"Ludorax\\"; }
std::wstring DesktopLink() { return GetSpecialFolderDir(kCommonDesktopFolderId) + L"Ludorax.lnk"; }
std::wstring HomePathFile() { return GetSpecialFolderDir(kCommonAppDataFolderId) + L"VxLudorax\\Config.ini"; }

// What a start writes, removed: every start of the program in this prefix writes it anew.
void RemoveInstallState() {
  ::RegDeleteKeyW(HKEY_CURRENT_USER, kUninstallKey);
  ::RegDeleteKeyExW(HKEY_LOCAL_MACHINE, kUninstallKey, KEY_WOW64_32KEY, 0);
  ::RegDeleteKeyExW(HKEY_LOCAL_MACHINE, kAppPathKey, KEY_WOW64_32KEY, 0);
  for (const wchar_t* link : {L"Ludorax.lnk", L"Ludorax首页.lnk", L"Ludorax卸载.lnk"})
    ::DeleteFileW((StartMenuFolder() + link).c_str());
  ::RemoveDirectoryW(StartMenuFolder().c_str());
  ::DeleteFileW(DesktopLink().c_str());
  ::DeleteFileW(HomePathFile().c_str());
}

void PutDisplayVersion(HKEY root, REGSAM view, const wchar_t* version) {
  UniqueRegKey key;
  ASSERT_EQ(::RegCreateKeyExW(root, kUninstallKey, 0, nullptr, 0, KEY_SET_VALUE | view, nullptr, key.Put(), nullptr),
            ERROR_SUCCESS);
  ::RegSetValueExW(key.Get(), kUninstallDisplayVersion, 0, REG_SZ, reinterpret_cast<const BYTE*>(version),
                   static_cast<DWORD>((wcslen(version) + 1) * sizeof(wchar_t)));
}

// A string value, or nothing when it is missing.
std::optional<std::wstring> ReadString(HKEY root, const wchar_t* key, const wchar_t* name, REGSAM view = 0) {
  UniqueRegKey opened;
  if (::RegOpenKeyExW(root, key, 0, KEY_QUERY_VALUE | view, opened.Put()) != ERROR_SUCCESS) return std::nullopt;
  wchar_t text[MAX_PATH] = {};
  DWORD size = sizeof(text) - sizeof(wchar_t);
  if (::RegQueryValueExW(opened.Get(), name, nullptr, nullptr, reinterpret_cast<BYTE*>(text), &size) != ERROR_SUCCESS)
    return std::nullopt;
  return std::wstring(text);
}

std::wstring HomePath() {
  wchar_t text[MAX_PATH] = {};
  ::GetPrivateProfileStringW(L"AppInfo", L"homepath", L"", text, MAX_PATH, HomePathFile().c_str());
  return text;
}

TEST_F(ProgramTest, TheInstallerStartReportsAFreshInstallOrOneOverAnotherAndWritesNothing) {
  RemoveInstallState();
  const std::wstring title = Unique(L"install-state");
  ProgramFolder program(title, server_.Port(), true);
  const struct {
    const char* name;
    void (*prepare)();
    const char* event;
  } rows[] = {
      {"no entry", [] {}, "event=install&value="},
      {"an empty version in HKCU", [] { PutDisplayVersion(HKEY_CURRENT_USER, 0, L""); }, "event=install&value="},
      {"a version in HKCU", [] { PutDisplayVersion(HKEY_CURRENT_USER, 0, L"3000"); }, "event=override&value="},
      {"a version in HKLM only",
       [] {
         ::RegDeleteKeyW(HKEY_CURRENT_USER, kUninstallKey);
         PutDisplayVersion(HKEY_LOCAL_MACHINE, KEY_WOW64_32KEY, L"3000");
       },
       "event=override&value="},
  };
  size_t sent = 0;
  for (const auto& row : rows) {
    row.prepare();
    const testing::StartedProcess process = testing::StartProcess(program.Exe(), L"--from=1");
    ASSERT_TRUE(process) << row.name;
    EXPECT_EQ(WaitExit(process), 0u) << row.name;  // no window to wait for
    ASSERT_TRUE(server_.WaitForRequests(sent + 1, 10000)) << row.name;
    const auto events = server_.RequestsFor("/stat/event");
    ASSERT_EQ(events.size(), ++sent) << row.name;
    const std::string& query = events.back().query;
    EXPECT_EQ(query.compare(query.size() - strlen(row.event), std::string::npos, row.event), 0)
        << row.name << ": " << query;
  }
  EXPECT_FALSE(::FindWindowW(kMainWindowClass, title.c_str()));
  // Nothing of a normal start: only the test's own version value exists.
  EXPECT_FALSE(ReadString(HKEY_CURRENT_USER, kUninstallKey, kUninstallDisplayName));
  EXPECT_FALSE(ReadString(HKEY_LOCAL_MACHINE, kUninstallKey, kUninstallDisplayName, KEY_WOW64_32KEY));
  EXPECT_FALSE(ReadString(HKEY_LOCAL_MACHINE, kAppPathKey, nullptr, KEY_WOW64_32KEY));
  EXPECT_FALSE(FileExists(StartMenuFolder() + L"Ludorax.lnk"));
  EXPECT_FALSE(FileExists(DesktopLink()));
  EXPECT_FALSE(FileExists(HomePathFile()));
  RemoveInstallState();
}

TEST_F(ProgramTest, ANormalStartPointsTheShellAtItsOwnFolder) {
  RemoveInstallState();
  const std::wstring title = Unique(L"registered");
  ProgramFolder program(title, server_.Port(), true);
  const testing::StartedProcess process = testing::StartProcess(program.Exe(), L"");
  ASSERT_TRUE(process);
  // The registration waits until the window has painted; the program ends after it.
  HWND main = nullptr;
  ASSERT_TRUE(testing::PumpUntil([&] { return (main = ::FindWindowW(kMainWindowClass, title.c_str())) != nullptr; },
                                 kExitWaitMs));
  EXPECT_TRUE(testing::PumpUntil([&] { return FileExists(HomePathFile()); }, kExitWaitMs));
  ::PostMessageW(main, WM_CLOSE, 0, 0);
  EXPECT_EQ(WaitExit(process), 0u);

  const std::wstring exe = program.Exe();
  EXPECT_EQ(ReadString(HKEY_CURRENT_USER, kUninstallKey, kUninstallString).value_or(L""),
            L"\"" + program.Folder() + L"Uninst.exe\" uninstall");
  EXPECT_EQ(ReadString(HKEY_LOCAL_MACHINE, kAppPathKey, nullptr, KEY_WOW64_32KEY).value_or(L""), exe);
  for (const std::wstring& link : {StartMenuFolder() + L"Ludorax.lnk", DesktopLink()}) {
    LinkFields read;
    ASSERT_TRUE(ReadLink(link, &read)) << WideToUtf8(link);
    EXPECT_EQ(read.path, exe) << WideToUtf8(link);
    EXPECT_EQ(read.workingFolder, program.Folder()) << WideToUtf8(link);
  }
  EXPECT_EQ(HomePath(), exe);
  RemoveInstallState();
}

}  // namespace
}  // namespace ludorax
