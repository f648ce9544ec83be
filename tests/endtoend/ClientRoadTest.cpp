// A new user's road through the client as it ships, end to end: the programs from a folder
// of their own (the real game host, whose page-ready comes from its fallback since Wine's
// control loads no page), a fresh user data folder, the local test server playing the
// portal with the road's replies (tests/fixtures/portal). The client signs in as a guest
// and draws its page, opens the game, announces a server's opening by its toast, is set by
// clicks in its settings pop-up to quit on close, captures the screen by its hotkey, and
// quits by its close button. What it did is
// read from outside: its windows and pixels, the requests the portal saw, the debugger
// output of every process, and the files the run leaves.
#include <winsock2.h>  // before windows.h: the test server needs it first
#include <windows.h>

#include <tlhelp32.h>

#include <gtest/gtest.h>

#include <time.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "accounts/AccountRecords.h"
#include "accounts/CaptureConstants.h"
#include "shared/Base64.h"
#include "shared/Holders.h"
#include "shared/SetupConfConstants.h"
#include "shared/SetupXml.h"
#include "shared/SystemHelpers.h"
#include "shared/TextHelpers.h"
#include "shell/ShellConstants.h"
#include "tests/endtoend/GameClientFolder.h"
#include "tests/fixtures/DebugOutputCapture.h"
#include "tests/fixtures/LocalTestServer.h"
#include "tests/fixtures/ReplyFolder.h"
#include "tests/fixtures/ScreenPixels.h"

namespace ludorax::endtoend {
namespace {

using testing::DebugOutputCapture;
using testing::LocalTestServer;

constexpr char kRoadGuestToken[] = "E2EROADTOKEN31";
constexpr int64_t kGuestId = 931;
constexpr char kGuestName[] = "guest931";
constexpr const wchar_t* kOurPrograms[] = {L"VxLudorax.exe", L"Fennimor.exe", L"Nimbrelle.exe"};
constexpr char kJsonType[] = "application/json; charset=utf-8";

// The server's reminder list holds one one-time reminder (type "0,", its time in seconds
// since 1970), due this long after the client asks for the list at its login. The toast
// comes up to five seconds before that time; a reminder whose time passed unannounced is
// dropped, so the margin leaves the busy moments right after the login behind.
constexpr char kReminderListPath[] = "/api/reminder/list";
constexpr long long kReminderDueSeconds = 12;

// head.css: the title bar's colour, and its system buttons, 36 px wide and 30 px high from
// the top right corner: close, maximise, minimise, settings, menu.
constexpr COLORREF kTitleBarColour = RGB(0x1d, 0x26, 0x36);
constexpr POINT kTitleBarBackground = {400, 4};
constexpr int kSystemButtonWidth = 36;
constexpr int kSystemButtonMiddle = 15;
constexpr int kCloseButton = 1;
constexpr int kSettingsButton = 4;
// setup.css and pages.css: the general panel's "quit the program" option (its fifth row,
// below two headings) and the "OK" button, the second from the right of the bottom row.
constexpr POINT kQuitOption = {200, 196};
constexpr int kOkFromRight = 148;
constexpr int kOkFromBottom = 28;
// The print-screen hotkey as the settings have it by default: Ctrl+Alt+C.
constexpr UINT kPrintScreenModifiers = MOD_CONTROL | MOD_ALT;
constexpr UINT kPrintScreenKey = 'C';

POINT SystemButton(HWND window, int fromRight) {
  RECT client{};
  ::GetClientRect(window, &client);
  return POINT{client.right - fromRight * kSystemButtonWidth + kSystemButtonWidth / 2, kSystemButtonMiddle};
}

// A click as the mouse makes it, at a point of the window's client area.
void Click(HWND window, POINT at) {
  const LPARAM where = MAKELPARAM(at.x, at.y);
  ::PostMessageW(window, WM_MOUSEMOVE, 0, where);
  ::PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, where);
  ::PostMessageW(window, WM_LBUTTONUP, 0, where);
}

std::set<HWND> VisibleTopLevelWindowsOf(DWORD processId) {
  struct Search {
    DWORD processId;
    std::set<HWND> found;
  } search{processId, {}};
  ::EnumWindows(
      [](HWND window, LPARAM context) -> BOOL {
        auto* s = reinterpret_cast<Search*>(context);
        DWORD owner = 0;
        ::GetWindowThreadProcessId(window, &owner);
        if (owner == s->processId && ::IsWindowVisible(window)) s->found.insert(window);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// The one window of the process that was not visible before, waiting for it.
HWND WaitForNewWindow(DWORD processId, const std::set<HWND>& before) {
  HWND found = nullptr;
  Eventually([&] {
    for (HWND window : VisibleTopLevelWindowsOf(processId)) {
      if (!before.count(window)) found = window;
    }
    return found != nullptr;
  }, kStepWaitMs);
  return found;
}

std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The bytes hold the text as 8-bit or as UTF-16 text.
bool Holds(const std::string& bytes, const std::string& text) {
  std::string wide;
  for (char c : text) wide += std::string{c, '\0'};
  return bytes.find(text) != std::string::npos || bytes.find(wide) != std::string::npos;
}

// The files below the folders that hold the text.
std::vector<std::string> FilesHolding(const std::string& text, const std::vector<std::wstring>& folders) {
  std::vector<std::string> found;
  for (const std::wstring& folder : folders) {
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error)) {
      if (entry.is_regular_file() && Holds(ReadBytes(entry.path()), text)) found.push_back(entry.path().string());
    }
  }
  return found;
}

// The "value" attribute of the first element of that name in the markup, or "".
std::string AttributeOf(const std::string& markup, const std::string& element) {
  const size_t start = markup.find("<" + element + " value=\"");
  if (start == std::string::npos) return std::string();
  const size_t value = start + element.size() + 9;
  return markup.substr(value, markup.find('"', value) - value);
}

// A path compared without regard to case or the kind of slash.
std::wstring PathKey(std::wstring path) {
  for (wchar_t& c : path) c = c == L'/' ? L'\\' : c;
  return ToLowerCopy(path);
}

// The processes of our programs from that folder still in the prefix, by a toolhelp snapshot.
std::vector<DWORD> OurProcessesLeft(const std::wstring& folder) {
  std::vector<DWORD> left;
  UniqueFile snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));  // INVALID_HANDLE_VALUE on failure
  if (!snapshot) return left;
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof(entry);
  for (BOOL more = ::Process32FirstW(snapshot.Get(), &entry); more; more = ::Process32NextW(snapshot.Get(), &entry)) {
    bool ours = false;
    for (const wchar_t* name : kOurPrograms) ours = ours || ::lstrcmpiW(entry.szExeFile, name) == 0;
    if (!ours) continue;
    UniqueHandle process(::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, entry.th32ProcessID));
    wchar_t image[MAX_PATH] = L"";
    DWORD length = MAX_PATH;
    if (!process || !::QueryFullProcessImageNameW(process.Get(), 0, image, &length) ||
        PathKey(std::wstring(image, length)).find(PathKey(folder)) == 0)
      left.push_back(entry.th32ProcessID);
  }
  return left;
}

// Puts a user data file back as it was after the test, or removes it when there was none;
// the test starts without it, as on a machine where nobody ran the client.
class FreshUserFile {
 public:
  explicit FreshUserFile(const wchar_t* name) : path_(GetUserDataPath(name)) {
    if (FileExists(path_)) before_ = ReadBytes(path_);
    ::DeleteFileW(path_.c_str());
  }
  ~FreshUserFile() {
    if (before_)
      std::ofstream(std::filesystem::path(path_), std::ios::binary) << *before_;
    else
      ::DeleteFileW(path_.c_str());
  }
  const std::wstring& Path() const { return path_; }

 private:
  std::wstring path_;
  std::optional<std::string> before_;
};

std::string ReminderListDueAt(long long due) {
  return R"({"code":1,"msg":"","data":[{"id":"1","gameid":"12","serverid":"3","sec":")" + std::to_string(due) +
         R"(","gamename":"Road game","servername":"Server 3","remarks":"opening","type":"0,","voice":"1"}]})";
}

// A visible top-level window of the process that is above all others, but `except`.
HWND TopmostWindowOf(DWORD processId, HWND except) {
  for (HWND window : VisibleTopLevelWindowsOf(processId)) {
    if (window != except && (::GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_TOPMOST)) return window;
  }
  return nullptr;
}

bool HasLine(const std::vector<DebugOutputCapture::Line>& lines, size_t from, DWORD processId,
             const std::string& part) {
  for (size_t i = from; i < lines.size(); ++i) {
    if (lines[i].processId == processId && lines[i].text.find(part) != std::string::npos) return true;
  }
  return false;
}

bool AnyQueryHolds(const std::vector<testing::RecordedRequest>& requests, const std::string& part) {
  for (const auto& request : requests) {
    if (request.query.find(part) != std::string::npos) return true;
  }
  return false;
}

TEST(ClientRoadTest, ANewUserGoesFromTheFirstStartToQuit) {
  FreshUserFile users(L"\\user.xml");
  FreshUserFile settings(L"\\setup.xml");
  LocalTestServer portal;
  ASSERT_GT(testing::SetRepliesFromFolder(portal, LUDORAX_SOURCE_DIR L"/tests/fixtures/portal"), 0);
  const std::string guestReply = R"({"code":1,"data":{"user_id":")" + std::to_string(kGuestId) + R"(","token":")" +
                                 kRoadGuestToken + R"(","username":")" + kGuestName +
                                 R"(","logintype":5,"timeout":"120"}})";
  portal.SetReply("/api/guest", PortalReply(guestReply, kJsonType));
  portal.SetObserver([&portal](const testing::RecordedRequest& request) {
    if (request.path == kReminderListPath)
      portal.SetReply(kReminderListPath,
                      PortalReply(ReminderListDueAt(::_time64(nullptr) + kReminderDueSeconds), kJsonType));
  });
  ASSERT_TRUE(portal.Start());
  const std::wstring title = L"Ludorax road " + std::to_wstring(::GetCurrentProcessId());
  GameClientFolder folder(portal.Port(), title, kShippedFolder);

  DebugOutputCapture capture;
  ASSERT_TRUE(capture.Start(folder.Program(), kGameLine));
  const DWORD mainProcess = capture.ProgramProcessId();
  HWND mainWindow = WaitForMainWindow(title, kStartWaitMs);
  ASSERT_NE(nullptr, mainWindow);

  // A guest signs in, and the page is drawn: the title bar in head.css's colour.
  EXPECT_TRUE(Eventually([&] { return !portal.RequestsFor("/api/guest").empty(); }, kStartWaitMs));
  EXPECT_TRUE(Eventually([&] {
    RECT rect{};
    ::GetWindowRect(mainWindow, &rect);
    return testing::ScreenPixels(rect).Pixel(kTitleBarBackground.x, kTitleBarBackground.y) == kTitleBarColour;
  }, kStepWaitMs)) << "the title bar is not drawn in its colour";

  // The game's tab: its host in the game area, ready by its fallback.
  ASSERT_TRUE(capture.WaitForProcessesNamed(L"Fennimor.exe", 1, kStartWaitMs));
  const DWORD hostProcess = capture.ProcessesNamed(L"Fennimor.exe").front();
  ASSERT_GE(capture.WaitFor("tab 1: page ready, loading display ended", kStartWaitMs), 0);
  HWND hostWindow = nullptr;
  ASSERT_TRUE(Eventually([&] { return (hostWindow = FindHostWindow(mainWindow, hostProcess)) != nullptr; },
                         kStepWaitMs));
  const RECT hostRect = RectInParent(hostWindow);
  const RECT area = GameClientFolder::ConfiguredGameArea();
  EXPECT_EQ(area.left, hostRect.left);
  EXPECT_EQ(area.top, hostRect.top);

  // The reminder due a few seconds after the login: its toast, above every window, at the
  // bottom-right of the work area.
  HWND toast = nullptr;
  EXPECT_TRUE(Eventually([&] { return (toast = TopmostWindowOf(mainProcess, mainWindow)) != nullptr; }, kStepWaitMs))
      << "no reminder toast";
  EXPECT_EQ(1u, portal.RequestsFor(kReminderListPath).size());
  if (toast) {
    RECT toastRect{};
    RECT work{};
    ::GetWindowRect(toast, &toastRect);
    ASSERT_TRUE(::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0));
    EXPECT_EQ(work.right, toastRect.right);
    EXPECT_EQ(work.bottom, toastRect.bottom);
  }

  // The settings pop-up from the title bar's button: "quit the program" chosen and saved.
  const std::set<HWND> before = VisibleTopLevelWindowsOf(mainProcess);
  Click(mainWindow, SystemButton(mainWindow, kSettingsButton));
  HWND settingsPopup = WaitForNewWindow(mainProcess, before);
  ASSERT_NE(nullptr, settingsPopup) << "no settings pop-up";
  ::Sleep(1000);  // its page loads
  Click(settingsPopup, kQuitOption);
  RECT popupClient{};
  ::GetClientRect(settingsPopup, &popupClient);
  Click(settingsPopup, POINT{popupClient.right - kOkFromRight, popupClient.bottom - kOkFromBottom});
  EXPECT_TRUE(Eventually([&] { return !::IsWindow(settingsPopup) || !::IsWindowVisible(settingsPopup); }, kStepWaitMs))
      << "the settings pop-up stays open";
  SetupData saved;
  EXPECT_TRUE(Eventually([&] {
    saved = SetupData();
    return ParseSetupXml(ReadBytes(settings.Path()), &saved) && saved.items.count(L"quitmini") &&
           saved.items[L"quitmini"].value == L"0";
  }, kStepWaitMs)) << "setup.xml does not have quitmini 0";

  // The print-screen hotkey as the system posts it opens the capture overlay; Esc closes it.
  const ATOM hotKeyAtom = ::GlobalFindAtomW(kHotKeyPrintScreen);
  ASSERT_NE(0, hotKeyAtom);
  ASSERT_TRUE(::PostMessageW(mainWindow, WM_HOTKEY, WPARAM(hotKeyAtom - kAtomIdBase),
                             MAKELPARAM(kPrintScreenModifiers, kPrintScreenKey)));
  HWND overlay = nullptr;
  ASSERT_TRUE(Eventually(
      [&] { return (overlay = FindWindowOfProcess(nullptr, kCaptureClassName, mainProcess)) != nullptr; },
      kStepWaitMs))
      << "no capture overlay";
  ::Sleep(500);
  ::PostMessageW(overlay, WM_KEYDOWN, VK_ESCAPE, 1);
  ::PostMessageW(overlay, WM_KEYUP, VK_ESCAPE, LPARAM(0xC0000001));
  EXPECT_TRUE(Eventually([&] { return !::IsWindow(overlay); }, kStepWaitMs)) << "Esc leaves the overlay open";
  EXPECT_TRUE(Eventually([&] { return ::IsWindowVisible(mainWindow) != FALSE; }, kStepWaitMs));

  // The close button quits: unmute and quit to the host, the quit event and the session's
  // end to the portal, and both programs end.
  ASSERT_EQ(2u, OurProcessesLeft(folder.Folder()).size());  // the snapshot sees both while they run
  const size_t beforeClose = capture.Lines().size();
  const ULONGLONG closeClick = ::GetTickCount64();
  Click(mainWindow, SystemButton(mainWindow, kCloseButton));
  EXPECT_TRUE(capture.WaitAllExited(kEndWaitMs)) << "the programs do not end after the close click";
  const ULONGLONG ended = ::GetTickCount64();
  ::testing::Test::RecordProperty("close_to_end_ms", std::to_string(ended - closeClick));
  std::printf("close click to the end of both processes: %llu ms\n", ended - closeClick);
  const auto lines = capture.Lines();
  const int unmute = FindSend(lines, beforeClose, mainProcess, 1, 9);
  const int quit = FindSend(lines, beforeClose, mainProcess, 1, 15);
  EXPECT_GE(unmute, 0);
  EXPECT_GT(quit, unmute);
  EXPECT_TRUE(HasLine(lines, beforeClose, hostProcess, "ToggleMute"));
  EXPECT_TRUE(AnyQueryHolds(portal.RequestsFor("/stat/event"), "event=quit"));
  EXPECT_FALSE(portal.RequestsFor("/api/session/end").empty());
  EXPECT_TRUE(OurProcessesLeft(folder.Folder()).empty());

  // What the run leaves: the settings and the guest kept, the game's URL without its token;
  // no crash reporter and no dump; the token nowhere in the traces or the files.
  const std::string userXml = ReadBytes(users.Path());
  const std::string guestRecord = Base64DecodeString(AttributeOf(userXml, "tmplogin"));
  GuestAccount guest{};
  ASSERT_EQ(sizeof(guest), guestRecord.size()) << userXml;
  std::memcpy(&guest, guestRecord.data(), sizeof(guest));
  EXPECT_EQ(kGuestId, guest.userId);
  EXPECT_FALSE(Holds(guestRecord, kRoadGuestToken));  // its token is sealed
  const std::string gameUrl = AttributeOf(userXml, "gameurl");
  EXPECT_NE(std::string::npos, gameUrl.find("gameid=12")) << userXml;
  EXPECT_EQ(std::string::npos, gameUrl.find("zftoken")) << gameUrl;
  saved = SetupData();
  EXPECT_TRUE(ParseSetupXml(ReadBytes(settings.Path()), &saved) && saved.items[L"quitmini"].value == L"0")
      << "setup.xml lost its quitmini at the quit";
  EXPECT_TRUE(capture.ProcessesNamed(L"Nimbrelle.exe").empty());
  std::vector<std::string> dumps;
  for (const auto& entry : std::filesystem::directory_iterator(folder.Folder()))
    if (entry.path().extension() == ".dmp") dumps.push_back(entry.path().string());
  EXPECT_TRUE(dumps.empty()) << dumps.front();
  for (const auto& line : lines) EXPECT_EQ(std::string::npos, line.text.find(kRoadGuestToken)) << line.text;
  const std::vector<std::string> holding = FilesHolding(kRoadGuestToken, {GetUserDataPath(), folder.Folder()});
  EXPECT_TRUE(holding.empty()) << holding.front();
}

}  // namespace
}  // namespace ludorax::endtoend
