// Trelka.exe as a program: this test plays the main program (a top-level main window
// listening on channel 0), starts the host with the main program's line, and drives it
// over the channel. The host runs from a folder of its own with a config.xml whose game
// area and bottom bar are the test's.
#include <windows.h>

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "outside/ipc/IpcConstants.h"
#include "outside/trelka/TrelkaConstants.h"
#include "shared/Holders.h"
#include "shared/IpcCommands.h"
#include "shared/PostedPayload.h"
#include "shared/SyncConstants.h"
#include "shared/SyncMgr.h"
#include "shared/TextHelpers.h"
#include "tests/fixtures/ProcessStarter.h"
#include "tests/shared/MessagePump.h"
#include "tests/shared/TempFolder.h"

namespace trelka {
namespace {

using namespace ludorax;

constexpr DWORD kWaitMs = 15000;
constexpr DWORD kExitWaitMs = 5000;
// The test's config.xml: game area at (12, 70), a bottom bar 30 high.
constexpr int kAreaLeft = 12;
constexpr int kAreaTop = 70;
constexpr int kBottomBar = 30;
constexpr wchar_t kMainClass[] = L"trelka-test-main";

struct ChannelMessage {
  int command;
  std::string body;
};

// Stands in for the main window: the parent of the host's window and the window that the
// channel posts WM_SYNC_RECV to.
class FakeMainWindow {
 public:
  FakeMainWindow() {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = &FakeMainWindow::Proc;
    windowClass.hInstance = ::GetModuleHandleW(nullptr);
    windowClass.lpszClassName = kMainClass;
    ::RegisterClassW(&windowClass);  // a second registration fails harmlessly
    hwnd_ = ::CreateWindowExW(0, kMainClass, L"main", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 40, 40, 820, 640,
                              nullptr, nullptr, windowClass.hInstance, nullptr);
    ::SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    ::ShowWindow(hwnd_, SW_SHOWNOACTIVATE);  // a child counts as visible only under a visible parent
  }
  ~FakeMainWindow() { Destroy(); }
  FakeMainWindow(const FakeMainWindow&) = delete;
  FakeMainWindow& operator=(const FakeMainWindow&) = delete;

  HWND Get() const { return hwnd_; }
  void Destroy() {
    if (hwnd_ && ::IsWindow(hwnd_)) ::DestroyWindow(hwnd_);
    hwnd_ = nullptr;
  }
  RECT Client() const {
    RECT client{};
    ::GetClientRect(hwnd_, &client);
    return client;
  }

  // The next channel message, pumping this thread meanwhile (the host's window is our
  // child, so its creation and teardown wait for this thread).
  std::optional<ChannelMessage> Next(DWORD timeoutMs = kWaitMs) {
    ludorax::testing::PumpUntil([&] { return !inbox_.empty(); }, timeoutMs);
    if (inbox_.empty()) return std::nullopt;
    ChannelMessage message = inbox_.front();
    inbox_.pop_front();
    return message;
  }
  // Whatever arrived in a short while (for "nothing is sent").
  size_t Drain(DWORD ms) {
    ludorax::testing::PumpUntil([] { return false; }, ms);
    size_t count = inbox_.size();
    inbox_.clear();
    return count;
  }

 private:
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<FakeMainWindow*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    if (message == WM_SYNC_RECV && self) {
      auto body = TakePostedPayload<char[]>(lParam);
      self->inbox_.push_back({int(wParam), body ? body.get() : "<not a posted payload>"});
      return 0;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
  }

  HWND hwnd_ = nullptr;
  std::deque<ChannelMessage> inbox_;
};

// The host, ipc.dll and the test's config.xml (whose table starts at its first url) in a
// folder of their own.
class HostFolder {
 public:
  HostFolder() {
    const std::wstring bin = LUDORAX_BIN_DIR;
    Copy(bin + L"/Trelka.exe", L"Trelka.exe");
    Copy(bin + L"/ipc.dll", L"ipc.dll");
    folder_.Write(L"config.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<config>\n<url id=\"100\">about:blank</url>\n"
                                     "<rect id=\"2\">" +
                                     std::to_string(kAreaLeft) + "," + std::to_string(kAreaTop) +
                                     ",0,0</rect>\n<size id=\"106\">0," + std::to_string(kBottomBar) +
                                     "</size>\n</config>\n");
  }
  std::wstring Exe() const { return folder_.File(L"Trelka.exe"); }

 private:
  void Copy(const std::wstring& from, const wchar_t* to) {
    ASSERT_TRUE(::CopyFileW(from.c_str(), folder_.File(to).c_str(), FALSE)) << WideToUtf8(from);
  }
  TempFolder folder_;
};

struct Placement {
  int x, y, width, height;
  bool operator==(const Placement&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Placement& p) {
  return out << "(" << p.x << "," << p.y << " " << p.width << "x" << p.height << ")";
}

// Where the window sits in its parent's client area.
Placement PlacementIn(HWND parent, HWND window) {
  RECT rect{};
  ::GetWindowRect(window, &rect);
  ::MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&rect), 2);
  return {int(rect.left), int(rect.top), int(rect.right - rect.left), int(rect.bottom - rect.top)};
}

std::wstring TextOf(HWND window) {
  wchar_t text[512] = {};
  ::GetWindowTextW(window, text, 512);
  return text;
}

class TrelkaProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Channel objects of this run alone; the host inherits the variable.
    const std::wstring suffix = L"trelka" + std::to_wstring(::GetCurrentProcessId());
    ::SetEnvironmentVariableW(ipc::kNameSuffixVariable, suffix.c_str());
    ASSERT_TRUE(main_.Get());
    CSyncMgr::GetInstance()->Init(main_.Get());
  }
  void TearDown() override {
    if (process_ && ::WaitForSingleObject(process_.Get(), 0) == WAIT_TIMEOUT) ::TerminateProcess(process_.Get(), 99);
    CSyncMgr::Destroy();
  }

  // Starts the host as the main program does, with a leading blank.
  void Start(const std::wstring& parameters) {
    ludorax::testing::StartedProcess started = ludorax::testing::StartProcess(folder_.Exe(), L" " + parameters);
    ASSERT_TRUE(started) << "CreateProcessW failed with error " << started.error;
    process_ = std::move(started.process);
  }
  std::wstring LineFor(int tabId, const RECT& area, bool hide) const {
    std::wstring line = L" --h=" + std::to_wstring(int(reinterpret_cast<LONG_PTR>(main_.Get()))) +
                        L" --tid=" + std::to_wstring(tabId) + L" --p=0 --r=" + std::to_wstring(area.left) + L"," +
                        std::to_wstring(area.top) + L"," + std::to_wstring(area.right) + L"," +
                        std::to_wstring(area.bottom);
    return hide ? line + L" --hide=1" : line;
  }
  // The game area as the main program computes it for the line.
  RECT LaunchArea() const {
    RECT client = main_.Client();
    return {kAreaLeft, kAreaTop, client.right - 1, client.bottom - kBottomBar};
  }

  // Waits for the host's hello and checks what it says; the host's window.
  HWND ExpectHello(int tabId) {
    auto hello = main_.Next();
    if (!hello) {
      ADD_FAILURE() << "no hello";
      return nullptr;
    }
    EXPECT_EQ(hello->command, IPC_CMD_HELLO);
    const size_t comma = hello->body.find(',');
    EXPECT_EQ(hello->body.substr(0, comma), std::to_string(tabId));
    return reinterpret_cast<HWND>(static_cast<LONG_PTR>(std::atoi(hello->body.c_str() + comma + 1)));
  }
  void ExpectMessage(int command, const std::string& body) {
    auto message = main_.Next();
    ASSERT_TRUE(message) << "waited for command " << command << " \"" << body << "\"";
    EXPECT_EQ(message->command, command);
    EXPECT_EQ(message->body, body);
  }
  void Send(int tabId, int command, const char* body) { CSyncMgr::GetInstance()->Send(tabId, command, body); }
  bool WaitVisible(HWND window, bool visible) {
    return ludorax::testing::PumpUntil([&] { return (::IsWindowVisible(window) != FALSE) == visible; }, kWaitMs);
  }
  // Where the window ended up: `wanted` once it got there.
  Placement WaitPlaced(HWND window, const Placement& wanted) {
    ludorax::testing::PumpUntil([&] { return PlacementIn(main_.Get(), window) == wanted; }, kWaitMs);
    return PlacementIn(main_.Get(), window);
  }
  DWORD WaitExit() {
    ludorax::testing::PumpUntil([&] { return ::WaitForSingleObject(process_.Get(), 0) == WAIT_OBJECT_0; }, kExitWaitMs);
    return ludorax::testing::ExitCodeOf(process_.Get());
  }

  HostFolder folder_;
  FakeMainWindow main_;
  UniqueHandle process_;
};

TEST_F(TrelkaProgramTest, SpeaksTheGameHostsCommandsAndEndsOnClose) {
  constexpr int kTab = 3;
  const RECT area = LaunchArea();
  Start(LineFor(kTab, area, false));
  ASSERT_FALSE(HasFatalFailure());

  // Hello names a child of the main window that the started process owns, at the area.
  HWND host = ExpectHello(kTab);
  ASSERT_TRUE(::IsWindow(host));
  EXPECT_EQ(::GetAncestor(host, GA_PARENT), main_.Get());
  EXPECT_TRUE(::GetWindowLongPtrW(host, GWL_STYLE) & WS_CHILD);
  DWORD owner = 0;
  ::GetWindowThreadProcessId(host, &owner);
  EXPECT_EQ(owner, ::GetProcessId(process_.Get()));
  EXPECT_EQ(PlacementIn(main_.Get(), host),
            (Placement{area.left, area.top, area.right - area.left, area.bottom - area.top}));
  EXPECT_TRUE(WaitVisible(host, true));

  // Each page loaded is reported complete and ready; the token is never shown.
  const std::string first = "http://games.example/h5game/play?id=7&zftoken=s3cret";
  const std::string second = "http://games.example/h5game/next";
  Send(kTab, IPC_CMD_NAVIGATE, first.c_str());
  ExpectMessage(IPC_CMD_NAVIGATE_COMPLETE, "3;" + first);
  ExpectMessage(IPC_CMD_PAGE_READY, "3");
  EXPECT_EQ(TextOf(host), L"http://games.example/h5game/play?id=7");

  Send(kTab, IPC_CMD_NAVIGATE, second.c_str());
  ExpectMessage(IPC_CMD_NAVIGATE_COMPLETE, "3;" + second);
  ExpectMessage(IPC_CMD_PAGE_READY, "3");
  ExpectMessage(IPC_CMD_BROWSER_EVENT, "3;_commandstatechange;1,0");

  // History: back, forward, refresh.
  Send(kTab, IPC_CMD_GO_BACK, "1");
  ExpectMessage(IPC_CMD_NAVIGATE_COMPLETE, "3;" + first);
  ExpectMessage(IPC_CMD_PAGE_READY, "3");
  ExpectMessage(IPC_CMD_BROWSER_EVENT, "3;_commandstatechange;0,1");
  Send(kTab, IPC_CMD_GO_BACK, "1");  // nothing further back: no answer
  Send(kTab, IPC_CMD_GO_FORWARD, "1");
  ExpectMessage(IPC_CMD_NAVIGATE_COMPLETE, "3;" + second);
  ExpectMessage(IPC_CMD_PAGE_READY, "3");
  ExpectMessage(IPC_CMD_BROWSER_EVENT, "3;_commandstatechange;1,0");
  EXPECT_EQ(TextOf(host), L"http://games.example/h5game/next");
  Send(kTab, IPC_CMD_REFRESH, "1");
  ExpectMessage(IPC_CMD_NAVIGATE_COMPLETE, "3;" + second);
  ExpectMessage(IPC_CMD_PAGE_READY, "3");

  // Layout: the configured area over the main window's client area, less the bottom bar
  // unless full screen; the rectangle in the body does not count.
  const RECT client = main_.Client();
  const int width = client.right - kAreaLeft - 1;
  Send(kTab, IPC_CMD_LAYOUT, "1;0,0,50,50");
  const Placement fullScreen{kAreaLeft, kAreaTop, width, int(client.bottom) - kAreaTop};
  EXPECT_EQ(WaitPlaced(host, fullScreen), fullScreen);
  Send(kTab, IPC_CMD_LAYOUT, "0;0,0,50,50");
  const Placement aboveTheBar{kAreaLeft, kAreaTop, width, int(client.bottom) - kBottomBar - kAreaTop};
  EXPECT_EQ(WaitPlaced(host, aboveTheBar), aboveTheBar);
  ::SetWindowPos(main_.Get(), nullptr, 0, 0, 700, 500, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  const RECT smaller = main_.Client();
  Send(kTab, IPC_CMD_LAYOUT, "0;0,0,0,0");
  const Placement resized{kAreaLeft, kAreaTop, int(smaller.right) - kAreaLeft - 1,
                         int(smaller.bottom) - kBottomBar - kAreaTop};
  EXPECT_EQ(WaitPlaced(host, resized), resized);

  // Show and hide, with and without taking the foreground; any non-zero number shows.
  Send(kTab, IPC_CMD_SHOW, "0");
  EXPECT_TRUE(WaitVisible(host, false));
  Send(kTab, IPC_CMD_SHOW_QUIET, "1");
  EXPECT_TRUE(WaitVisible(host, true));
  Send(kTab, IPC_CMD_SHOW_QUIET, "0");
  EXPECT_TRUE(WaitVisible(host, false));
  Send(kTab, IPC_CMD_SHOW, "7");
  EXPECT_TRUE(WaitVisible(host, true));

  // Mute, unmute, commands a host only sends and unknown numbers are taken quietly.
  Send(kTab, IPC_CMD_MUTE, nullptr);
  Send(kTab, IPC_CMD_MUTE, "1");
  Send(kTab, IPC_CMD_UNMUTE, "1");
  Send(kTab, IPC_CMD_PAGE_READY, "3");
  Send(kTab, 16, "1");
  Send(kTab, IPC_CMD_SHOW, "0");  // still acting after them
  EXPECT_TRUE(WaitVisible(host, false));
  EXPECT_EQ(main_.Drain(200), 0u);

  // As the main program closes a tab: unmute, then close.
  Send(kTab, IPC_CMD_UNMUTE, "1");
  Send(kTab, IPC_CMD_CLOSE, "1");
  EXPECT_EQ(WaitExit(), DWORD(kExitDone));
  EXPECT_FALSE(::IsWindow(host));
}

TEST_F(TrelkaProgramTest, QuitEndsTheHost) {
  Start(LineFor(5, LaunchArea(), false));
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(ExpectHello(5));
  Send(5, IPC_CMD_QUIT, "1");
  EXPECT_EQ(WaitExit(), DWORD(kExitDone));
}

TEST_F(TrelkaProgramTest, BackgroundTabStartsHiddenAndEndsWithTheMainWindow) {
  constexpr int kTab = 4;
  Start(LineFor(kTab, LaunchArea(), true));
  ASSERT_FALSE(HasFatalFailure());
  HWND host = ExpectHello(kTab);
  ASSERT_TRUE(::IsWindow(host));
  EXPECT_FALSE(::GetWindowLongPtrW(host, GWL_STYLE) & WS_VISIBLE);
  Send(kTab, IPC_CMD_NAVIGATE, "http://games.example/h5game/a");
  ExpectMessage(IPC_CMD_NAVIGATE_COMPLETE, "4;http://games.example/h5game/a");
  ExpectMessage(IPC_CMD_PAGE_READY, "4");
  EXPECT_FALSE(::GetWindowLongPtrW(host, GWL_STYLE) & WS_VISIBLE);  // a page does not show it

  main_.Destroy();
  EXPECT_EQ(WaitExit(), DWORD(kExitDone));
}

// The watchdog alone: the host's window is moved under another window first, so that
// destroying the main window does not take it along.
TEST_F(TrelkaProgramTest, EndsWhenTheMainWindowIsGoneWhileItsWindowLives) {
  Start(LineFor(6, LaunchArea(), false));
  ASSERT_FALSE(HasFatalFailure());
  HWND host = ExpectHello(6);
  ASSERT_TRUE(::IsWindow(host));
  FakeMainWindow other;
  ASSERT_TRUE(::SetParent(host, other.Get()));

  main_.Destroy();
  EXPECT_TRUE(::IsWindow(host));
  EXPECT_EQ(WaitExit(), DWORD(kExitDone));
}

TEST_F(TrelkaProgramTest, RefusesToStartWithoutAMainWindow) {
  HWND gone = ::CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ::DestroyWindow(gone);
  struct Case {
    const char* name;
    std::wstring line;
    DWORD exitCode;
  };
  const Case cases[] = {
      {"empty line", L"", DWORD(kExitBadCommandLine)},
      {"no tab id", L" --h=" + std::to_wstring(int(reinterpret_cast<LONG_PTR>(main_.Get()))) + L" --r=1,2,3,4",
       DWORD(kExitBadCommandLine)},
      {"h not a window", L" --h=" + std::to_wstring(int(reinterpret_cast<LONG_PTR>(gone))) + L" --tid=6 --r=1,2,3,4",
       DWORD(kExitNoMainWindow)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start(c.line);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(WaitExit(), c.exitCode);
  }
  EXPECT_EQ(main_.Drain(200), 0u);  // no hello from any of them
}

}  // namespace
}  // namespace trelka
