// The installer of the program set, as a user runs it: the tested build, driven from
// outside by posted clicks on its skinned buttons and read from the screen, installs into
// a folder whose path holds a space and Chinese characters; the programs it installs talk
// to the local test server (a config.xml beside the setup file). A second run repairs the
// installation, and the uninstaller started by the entry's command removes it again.
#include "tests/fixtures/LocalTestServer.h"  // winsock2 before windows.h

#include <gtest/gtest.h>
#include <shlobj.h>

#include <algorithm>
#include <atomic>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "InstallerTestSupport.h"
#include "WindowPixels.h"
#include "outside/ipc/IpcConstants.h"
#include "shared/Holders.h"
#include "shared/SystemHelpers.h"
#include "shared/TextHelpers.h"
#include "shell/ShellConstants.h"
#include "tests/fixtures/ProcessStarter.h"
#include "tests/fixtures/WineBrowserOverride.h"

namespace {

using installer_test::Canvas;
using installer_test::WaitUntil;
using ludorax::UniqueRegKey;
using ludorax::testing::CannedReply;
using ludorax::testing::LocalTestServer;
using ludorax::testing::WineBrowserOverride;

constexpr DWORD kWaitMs = 60000;
constexpr wchar_t kUninstallKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Ludorax";
constexpr wchar_t kAppPathKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\VxLudorax.exe";
constexpr wchar_t kRunKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr wchar_t kRunValue[] = L"VxLudoraxBro";
constexpr char kStatPath[] = "/stat/event";
constexpr char kShippedPortal[] = "127.0.0.1:8088";
constexpr char kPortalHomeSetting[] = "<setting name=\"PORTAL_HOME\">";

// What the skin shows at points it fixes, in the 600 x 400 installer window and the
// 400 x 240 repair window.
constexpr COLORREF kCaption = RGB(24, 112, 214);
constexpr COLORREF kBackground = RGB(246, 248, 251);
constexpr COLORREF kSeparator = RGB(220, 226, 234);
constexpr COLORREF kMainButton = RGB(255, 140, 0);
constexpr COLORREF kChecked = RGB(24, 112, 214);
constexpr COLORREF kBar = RGB(222, 228, 236);
constexpr COLORREF kFill = RGB(56, 176, 72);
constexpr POINT kCaptionPoint{300, 36};
constexpr POINT kSeparatorPoint{300, 86};
constexpr POINT kMainButtonPoint{465, 361};
constexpr POINT kAgreementPoint{22, 306};
constexpr POINT kEmptyPagePoint{300, 330};
constexpr RECT kProgress{20, 142, 580, 162};
constexpr int kProgressRow = 144;  // above the percentage text
constexpr int kBarEnd = 6;
constexpr POINT kRepairCaptionPoint{200, 32};
constexpr POINT kRepairButtonPoint{135, 184};
constexpr int kRepairButtonId = 106;
constexpr int kMinimizeId = 1990;  // the caption button the installer adds to its window

// The file's bytes; empty when it cannot be read. (A narrow path would lose the Chinese
// characters of the install folder.)
std::string ReadFile(const std::wstring& path) {
  ludorax::UniqueFile file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                         FILE_ATTRIBUTE_NORMAL, nullptr));
  std::string bytes;
  char chunk[4096];
  DWORD read = 0;
  while (file && ::ReadFile(file.Get(), chunk, sizeof(chunk), &read, nullptr) && read > 0) bytes.append(chunk, read);
  return bytes;
}

bool Exists(const std::wstring& path) { return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// One parameter of a recorded query, as sent.
std::string QueryParameter(const std::string& query, const std::string& name) {
  std::istringstream pieces(query);
  for (std::string piece; std::getline(pieces, piece, '&');)
    if (piece.rfind(name + "=", 0) == 0) return piece.substr(name.size() + 1);
  return {};
}

struct RegistryText {
  DWORD type = REG_NONE;
  std::wstring text;
};
RegistryText ReadValue(HKEY root, const wchar_t* key, const wchar_t* name, REGSAM view = 0) {
  UniqueRegKey opened;
  RegistryText value;
  if (::RegOpenKeyExW(root, key, 0, KEY_READ | view, opened.Put()) != ERROR_SUCCESS) return value;
  wchar_t data[1024] = L"";
  DWORD size = sizeof(data) - sizeof(wchar_t);
  if (::RegQueryValueExW(opened.Get(), name, nullptr, &value.type, reinterpret_cast<BYTE*>(data), &size) ==
      ERROR_SUCCESS)
    value.text.assign(data, size / sizeof(wchar_t) - (size >= sizeof(wchar_t) && data[size / 2 - 1] == 0 ? 1 : 0));
  return value;
}
bool KeyExists(HKEY root, const wchar_t* key, REGSAM view = 0) {
  UniqueRegKey opened;
  return ::RegOpenKeyExW(root, key, 0, KEY_READ | view, opened.Put()) == ERROR_SUCCESS;
}

class SetupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server_.Start());
    // The install-state report waits for its reply: meanwhile the installer must not
    // have written the entry, and the install page shows the fill part way.
    CannedReply held;
    held.body = "{}";
    held.delayMs = 1500;
    server_.SetReply(kStatPath, held);
    server_.SetObserver([this](const ludorax::testing::RecordedRequest& request) {
      if (request.path == kStatPath && QueryParameter(request.query, "event") == "install")
        entryAtReport_ = KeyExists(HKEY_CURRENT_USER, kUninstallKey) ? 1 : 0;
    });
    WriteConfigBesideSetup();
    ASSERT_TRUE(::CopyFileW(LUDORAX_SETUP, setup_.c_str(), FALSE));
    suffix_ = L"-setup-" + std::to_wstring(::GetCurrentProcessId());
    ::SetEnvironmentVariableW(ludorax::kInstanceSuffixVariable, suffix_.c_str());
    ::SetEnvironmentVariableW(ludorax::ipc::kNameSuffixVariable, suffix_.c_str());
    RemoveRegistrations();  // what an interrupted run, or another test's program, left
  }
  void TearDown() override {
    RemoveRegistrations();
    ::SetEnvironmentVariableW(ludorax::kInstanceSuffixVariable, nullptr);
    ::SetEnvironmentVariableW(ludorax::ipc::kNameSuffixVariable, nullptr);
  }

  // The shipped configuration with the portal at the test server, the home page kept as
  // the installer packed it (the entry names it), and a main window title of the test's.
  void WriteConfigBesideSetup() {
    std::string config = ReadFile(LUDORAX_SOURCE_DIR L"\\res\\config.xml");
    const std::string packedHome = ElementText(config, kPortalHomeSetting);
    const std::string portal = "127.0.0.1:" + std::to_string(server_.Port());
    for (size_t at = config.find(kShippedPortal); at != std::string::npos; at = config.find(kShippedPortal, at))
      config.replace(at, sizeof(kShippedPortal) - 1, portal);
    SetElementText(config, kPortalHomeSetting, packedHome);
    SetElementText(config, "<string id=\"100\">", ludorax::WideToUtf8(title_));
    setupFolder_.Write(L"config.xml", config);
  }
  static std::string ElementText(const std::string& xml, const std::string& open) {
    const size_t start = xml.find(open);
    if (start == std::string::npos) return {};
    const size_t end = xml.find('<', start + open.size());
    return xml.substr(start + open.size(), end - start - open.size());
  }
  static void SetElementText(std::string& xml, const std::string& open, const std::string& text) {
    const size_t start = xml.find(open);
    ASSERT_NE(start, std::string::npos) << open;
    const size_t end = xml.find('<', start + open.size());
    xml.replace(start + open.size(), end - start - open.size(), text);
  }

  static std::wstring Special(int csidl) { return ludorax::GetSpecialFolderDir(csidl); }
  static std::wstring StartMenuFolder() { return Special(CSIDL_PROGRAMS) + L"Ludorax"; }
  static std::wstring DesktopLink() { return Special(CSIDL_COMMON_DESKTOPDIRECTORY) + L"Ludorax.lnk"; }
  static std::wstring PointerFile() { return Special(CSIDL_COMMON_APPDATA) + L"VxLudorax\\Config.ini"; }

  static void RemoveRegistrations() {
    ::RegDeleteKeyW(HKEY_CURRENT_USER, kUninstallKey);
    ::RegDeleteKeyExW(HKEY_LOCAL_MACHINE, kAppPathKey, KEY_WOW64_32KEY, 0);
    UniqueRegKey run;
    if (::RegOpenKeyExW(HKEY_CURRENT_USER, kRunKey, 0, KEY_SET_VALUE, run.Put()) == ERROR_SUCCESS)
      ::RegDeleteValueW(run.Get(), kRunValue);
    for (const wchar_t* link : {L"\\Ludorax.lnk", L"\\Ludorax首页.lnk", L"\\Ludorax卸载.lnk"})
      ::DeleteFileW((StartMenuFolder() + link).c_str());
    ::RemoveDirectoryW(StartMenuFolder().c_str());
    ::DeleteFileW(DesktopLink().c_str());
    ::DeleteFileW(PointerFile().c_str());
  }

  // Starts the setup file into the install folder; /D= goes last and unquoted.
  ludorax::testing::StartedProcess StartSetup() {
    return ludorax::testing::StartProcess(setup_, L"/D=" + installFolder_);
  }

  // The visible dialog window (of the process, when given) that has a control of the id,
  // made topmost so that other tests' windows do not cover it.
  static HWND WaitForDialog(DWORD processId, int controlId) {
    struct Search {
      DWORD processId;
      int controlId;
      HWND found;
    } search{processId, controlId, nullptr};
    auto match = [](HWND window, LPARAM param) -> BOOL {
      auto& s = *reinterpret_cast<Search*>(param);
      DWORD owner = 0;
      ::GetWindowThreadProcessId(window, &owner);
      wchar_t name[16] = {};
      ::GetClassNameW(window, name, 16);
      if ((s.processId && owner != s.processId) || !::IsWindowVisible(window) || ::lstrcmpW(name, L"#32770") != 0 ||
          !::GetDlgItem(window, s.controlId))
        return TRUE;
      s.found = window;
      return FALSE;
    };
    WaitUntil([&] { return ::EnumWindows(match, reinterpret_cast<LPARAM>(&search)), search.found != nullptr; },
              kWaitMs);
    if (search.found) ::SetWindowPos(search.found, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return search.found;
  }

  void Capture(HWND window) { installer_test::CaptureWindow(canvas_, window); }
  ::testing::AssertionResult Shows(HWND window, std::initializer_list<installer_test::ExpectedPixel> expected) {
    return installer_test::WindowShows(canvas_, window, expected, kWaitMs);
  }
  static void Click(HWND window, int id) { ::PostMessageW(::GetDlgItem(window, id), BM_CLICK, 0, 0); }

  // The installer's page dialog and, on the install page, its progress bar.
  static HWND Page(HWND window) { return installer_test::FindWindowOf(window, 0, L"#32770"); }
  static bool OnInstallPage(HWND window) {
    HWND page = Page(window);
    return page && installer_test::FindWindowOf(page, 0, L"msctls_progress32") != nullptr;
  }
  // Where the fill ends in the last capture: the first column after the bar's left end
  // that does not show it; 0 when the bar shows no fill yet.
  int FillEnd() const {
    int x = kProgress.left + kBarEnd;
    while (x < kProgress.right && canvas_.Pixel(x, kProgressRow) == kFill) ++x;
    return x > kProgress.left + kBarEnd + 1 ? x : 0;
  }

  // Installs from the start page to the finish page and starts the program there; the
  // fill ends the install page showed come back in order.
  std::vector<int> InstallThroughThePages(HWND window) {
    EXPECT_TRUE(Shows(window, {{kCaptionPoint, kCaption},
                               {kSeparatorPoint, kSeparator},
                               {kMainButtonPoint, kMainButton},
                               {kAgreementPoint, kChecked},
                               {kEmptyPagePoint, kBackground}}))
        << "the start page";
    Click(window, IDOK);
    std::vector<int> fills;
    WaitUntil([&] { return OnInstallPage(window); }, kWaitMs);
    while (OnInstallPage(window)) {
      Capture(window);
      const int fill = FillEnd();
      if (::IsWindow(window) && OnInstallPage(window) &&
          canvas_.Pixel(kProgress.right - 2, kProgressRow) != CLR_INVALID && (fills.empty() || fills.back() != fill))
        fills.push_back(fill);
      ::Sleep(5);
    }
    EXPECT_TRUE(Shows(window, {{kCaptionPoint, kCaption}, {kMainButtonPoint, kMainButton}, {{300, 150}, kBackground}}))
        << "the finish page";
    Click(window, IDOK);
    return fills;
  }

  // The main program the finish page started, found by its window's title.
  HWND WaitForProgram() const {
    HWND window = nullptr;
    WaitUntil([&] { return (window = ::FindWindowW(nullptr, title_.c_str())) != nullptr; }, kWaitMs);
    return window;
  }
  static bool CloseProgram(HWND window) {
    DWORD processId = 0;
    ::GetWindowThreadProcessId(window, &processId);
    ludorax::UniqueHandle process(::OpenProcess(SYNCHRONIZE, FALSE, processId));
    ::PostMessageW(window, WM_CLOSE, 0, 0);
    return process && ::WaitForSingleObject(process.Get(), kWaitMs) == WAIT_OBJECT_0;
  }

  std::vector<std::string> Events() const {
    std::vector<std::string> events;
    for (const auto& request : server_.RequestsFor(kStatPath)) events.push_back(QueryParameter(request.query, "event"));
    return events;
  }
  bool EventArrived(const std::string& event) const {
    return WaitUntil(
        [&] {
          for (const std::string& seen : Events())
            if (seen == event) return true;
          return false;
        },
        kWaitMs);
  }

  std::wstring Installed(const wchar_t* name) const { return installFolder_ + L"\\" + name; }

  LocalTestServer server_;
  TempFolder setupFolder_;
  TempFolder installBase_;
  std::wstring installFolder_ = installBase_.Path() + L"\\Lu dorax 中文";
  std::wstring setup_ = setupFolder_.File(L"LudoraxSetup.exe");
  std::wstring title_ = L"Ludorax setup test " + std::to_wstring(::GetCurrentProcessId());
  std::wstring suffix_;
  std::atomic<int> entryAtReport_{-1};
  Canvas canvas_{600, 400, RGB(0, 0, 0)};
};

TEST_F(SetupTest, InstallsRepairsAndUninstallsThroughItsSkinnedPages) {
  // ---- A fresh installation ----
  auto setup = StartSetup();
  ASSERT_TRUE(setup);
  HWND window = WaitForDialog(setup.id, kMinimizeId);
  ASSERT_NE(window, nullptr);
  const std::vector<int> fills = InstallThroughThePages(window);
  ASSERT_GE(fills.size(), 2u) << "captures of the install page";
  // The bar may read empty again as the page hands over to the finish page: the fill grew
  // when some capture shows more than the first.
  EXPECT_LT(fills.front(), *std::max_element(fills.begin(), fills.end())) << "the fill grows";
  EXPECT_EQ(ludorax::testing::WaitForExit(setup.process.Get(), kWaitMs), 0u);

  // The files as they ship, without the installer's plug-in, and the build's channel.
  for (const wchar_t* file : {L"VxLudorax.exe", L"Fennimor.exe", L"Nimbrelle.exe", L"Trelka.exe", L"sciter32.dll",
                              L"ipc.dll", L"Wendrick.dll", L"config.xml", L"res\\html\\head.html", L"Uninst.exe"})
    EXPECT_TRUE(Exists(Installed(file))) << ludorax::WideToUtf8(file);
  EXPECT_FALSE(Exists(Installed(L"VxLudorax.dll")));
  EXPECT_EQ(ReadFile(Installed(L"config.xml")), ReadFile(setupFolder_.File(L"config.xml")));
  wchar_t channel[64] = L"";
  ::GetPrivateProfileStringW(L"AppInfo", L"VerExt", L"", channel, 64, Installed(L"Config.ini").c_str());
  EXPECT_STREQ(channel, LUDORAX_SETUP_CHANNEL);

  // The program reported the installation before the entry was written, and the entry
  // holds exactly its six values, which the program's own start rewrote unchanged.
  ASSERT_TRUE(EventArrived("install"));
  EXPECT_EQ(entryAtReport_.load(), 0) << "the entry was written before the program reported";
  HWND program = WaitForProgram();
  ASSERT_NE(program, nullptr) << "the finish page starts the program";
  // The program registers itself once its window has painted; the pointer file comes last.
  EXPECT_TRUE(WaitUntil([&] { return Exists(PointerFile()); }, kWaitMs));
  const std::wstring uninstaller = Installed(L"Uninst.exe");
  const struct {
    const wchar_t* name;
    std::wstring text;
  } values[] = {{L"DisplayName", L"Ludorax"},
                {L"UninstallString", L"\"" + uninstaller + L"\" uninstall"},
                {L"DisplayIcon", uninstaller},
                {L"DisplayVersion", L"3000"},
                {L"URLInfoAbout", L"http://127.0.0.1:8088"},
                {L"Publisher", L"Ludorax"}};
  for (const auto& value : values) {
    SCOPED_TRACE(ludorax::WideToUtf8(value.name));
    const RegistryText read = ReadValue(HKEY_CURRENT_USER, kUninstallKey, value.name);
    EXPECT_EQ(read.type, DWORD(REG_SZ));
    EXPECT_EQ(read.text, value.text);
  }
  {
    UniqueRegKey entry;
    DWORD count = 0;
    ASSERT_EQ(::RegOpenKeyExW(HKEY_CURRENT_USER, kUninstallKey, 0, KEY_READ, entry.Put()), ERROR_SUCCESS);
    ::RegQueryInfoKeyW(entry.Get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &count, nullptr, nullptr,
                       nullptr, nullptr);
    EXPECT_EQ(count, 6u);
  }

  // The program's start wrote the shortcuts, the application path and the pointer file.
  EXPECT_TRUE(
      WaitUntil([&] { return Exists(StartMenuFolder() + L"\\Ludorax卸载.lnk") && Exists(DesktopLink()); }, kWaitMs));
  for (const wchar_t* link : {L"\\Ludorax.lnk", L"\\Ludorax首页.lnk"}) EXPECT_TRUE(Exists(StartMenuFolder() + link));
  EXPECT_TRUE(WaitUntil([&] { return Exists(PointerFile()); }, kWaitMs));
  EXPECT_TRUE(CloseProgram(program));

  // ---- Over it again: the repair page, then the same pages ----
  server_.ClearRequests();
  auto repair = StartSetup();
  ASSERT_TRUE(repair);
  HWND repairWindow = WaitForDialog(repair.id, kRepairButtonId);
  ASSERT_NE(repairWindow, nullptr);
  EXPECT_TRUE(Shows(repairWindow, {{kRepairCaptionPoint, kCaption}, {kRepairButtonPoint, kMainButton}}));
  Click(repairWindow, kRepairButtonId);
  WaitUntil([&] { return !::IsWindow(repairWindow); }, kWaitMs);
  window = WaitForDialog(repair.id, kMinimizeId);
  ASSERT_NE(window, nullptr);
  InstallThroughThePages(window);
  EXPECT_EQ(ludorax::testing::WaitForExit(repair.process.Get(), kWaitMs), 0u);
  EXPECT_TRUE(EventArrived("override"));
  program = WaitForProgram();
  ASSERT_NE(program, nullptr);
  EXPECT_TRUE(CloseProgram(program));
  const std::wstring userSettings = ludorax::GetUserDataPath(L"setup.xml");
  EXPECT_TRUE(Exists(userSettings));

  // ---- The uninstall, as the entry's command starts it ----
  server_.ClearRequests();
  UniqueRegKey run;
  ASSERT_EQ(::RegCreateKeyExW(HKEY_CURRENT_USER, kRunKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, run.Put(), nullptr),
            ERROR_SUCCESS);
  const std::wstring autostart = L"\"" + Installed(L"VxLudorax.exe") + L"\" --from=3";
  ::RegSetValueExW(run.Get(), kRunValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(autostart.c_str()),
                   DWORD((autostart.size() + 1) * sizeof(wchar_t)));
  ASSERT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, kAppPathKey, KEY_WOW64_32KEY)) << "written by the program's start";
  const std::wstring browserCalls = LUDORAX_BROWSER_CALLS;
  ::DeleteFileW(browserCalls.c_str());
  WineBrowserOverride browser(WineBrowserOverride::UnixPath(LUDORAX_RECORD_BROWSER));

  // The entry's command: the quoted uninstaller, then its arguments.
  const std::wstring command = ReadValue(HKEY_CURRENT_USER, kUninstallKey, L"UninstallString").text;
  const size_t programEnd = command.find(L'"', 1);
  ASSERT_TRUE(command.size() > 2 && command[0] == L'"' && programEnd != std::wstring::npos)
      << ludorax::WideToUtf8(command);
  auto uninstallStart =
      ludorax::testing::StartProcess(command.substr(1, programEnd - 1), command.substr(programEnd + 1));
  ASSERT_TRUE(uninstallStart);
  // It runs on from a copy of itself in the temporary folder: its window is another process's.
  HWND uninstall = WaitForDialog(0, kMinimizeId);
  ASSERT_NE(uninstall, nullptr);
  EXPECT_TRUE(Shows(uninstall, {{kCaptionPoint, kCaption}, {kMainButtonPoint, kMainButton}}));
  Click(uninstall, IDOK);

  EXPECT_TRUE(WaitUntil([&] { return !Exists(uninstaller) && !KeyExists(HKEY_CURRENT_USER, kUninstallKey); }, kWaitMs));
  EXPECT_TRUE(WaitUntil([&] { return !::IsWindow(uninstall); }, kWaitMs));
  EXPECT_TRUE(EventArrived("uninstall"));
  EXPECT_TRUE(WaitUntil([&] { return Exists(browserCalls); }, kWaitMs));
  const std::string survey = ReadFile(browserCalls);
  EXPECT_NE(survey.find("/site/uninstall?boxversion=3000&channelid=" + ludorax::WideToUtf8(LUDORAX_SETUP_CHANNEL)),
            std::string::npos)
      << survey;

  for (const wchar_t* file :
       {L"VxLudorax.exe", L"Nimbrelle.exe", L"sciter32.dll", L"config.xml", L"Config.ini", L"res\\html\\head.html"})
    EXPECT_FALSE(Exists(Installed(file))) << ludorax::WideToUtf8(file);
  EXPECT_FALSE(Exists(installFolder_));
  EXPECT_FALSE(Exists(StartMenuFolder()));
  EXPECT_FALSE(Exists(DesktopLink()));
  EXPECT_FALSE(Exists(PointerFile()));
  EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, kAppPathKey, KEY_WOW64_32KEY));
  EXPECT_EQ(ReadValue(HKEY_CURRENT_USER, kRunKey, kRunValue).type, DWORD(REG_NONE));
  EXPECT_TRUE(Exists(userSettings)) << "the user's own settings stay";
}

}  // namespace
