// The main window starting real host processes: the stand-in host beside the tests
// (Fennimor.exe, see TestGameHost.cpp) greets on its channel and writes down every command
// it gets, so the exchange is read back from both ends.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "shared/ConfigIds.h"
#include "shared/ConfigXml.h"
#include "shared/IpcCommands.h"
#include "shared/TextHelpers.h"
#include "shell/BoxWindowClass.h"
#include "shell/TabConstants.h"
#include "tests/fixtures/ScriptedBrowserControl.h"
#include "tests/shared/TempFolder.h"
#include "tests/shell/TabsTestWindow.h"

namespace ludorax::tabs_test {
namespace {

constexpr DWORD kHostWaitMs = 20000;
// What the tests do with a host: wait for it, read its exit code, end it.
constexpr DWORD kHostAccess = SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION | PROCESS_TERMINATE;

// The lines a host wrote so far.
std::vector<std::string> LogLines(const std::wstring& path) {
  std::ifstream file(path.c_str(), std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  return lines;
}

bool HasLine(const std::wstring& path, const std::string& line) {
  const auto lines = LogLines(path);
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The lines from the first one that starts with `prefix` on.
std::vector<std::string> LinesFrom(const std::wstring& path, const std::string& prefix) {
  const auto lines = LogLines(path);
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].rfind(prefix, 0) == 0) return {lines.begin() + static_cast<long>(i), lines.end()};
  }
  return {};
}

class GameHostProcessTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterBoxWindowClass(::GetModuleHandleW(nullptr), nullptr); }

  void SetUp() override {
    UseOwnChannelNames();
    LogIn();
    ASSERT_EQ(main_.Create(0, 0, kWindowWidth, kWindowHeight, L"hosts under test"), 1);
    hwnd_ = main_.Handle();
  }
  void TearDown() override {
    ::SetEnvironmentVariableW(L"LUDORAX_TEST_HOST_LOG", nullptr);
    ::SetEnvironmentVariableW(L"LUDORAX_TEST_HOST_HELLO", nullptr);
    main_.CloseAllTabs(false);
    // Pumping: a host that never greeted is ended by the window's timer.
    for (size_t i = 0; i < hosts_.size(); ++i) WaitFor([&] { return !hosts_[i] || HostEnded(i); });
    ::DestroyWindow(hwnd_);
    CSyncMgr::Destroy();
    MSG m;
    while (::PeekMessageW(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
    LogOut();
  }

  // Opens a tab whose host writes to its own log; returns the log's path.
  std::wstring OpenHostTab(const std::wstring& url, int kind, bool select) {
    const std::wstring log = folder_.File((L"host" + std::to_wstring(hosts_.size() + 1) + L".log").c_str());
    ::SetEnvironmentVariableW(L"LUDORAX_TEST_HOST_LOG", log.c_str());
    main_.OpenTab("Host", url, kind, select);
    const TabRecord& tab = main_.Tabs().back();
    hosts_.emplace_back(::OpenProcess(kHostAccess, FALSE, tab.hostProcessId));
    return log;
  }

  bool WaitFor(const std::function<bool()>& done) { return ludorax::testing::PumpUntil(done, kHostWaitMs); }
  bool HostEnded(size_t index) { return ::WaitForSingleObject(hosts_[index].Get(), 0) == WAIT_OBJECT_0; }

  TempFolder folder_;
  ludorax::testing::ScopedScriptedControls controls_;
  TabsTestWindow main_;
  HWND hwnd_ = nullptr;
  std::vector<UniqueHandle> hosts_;
};

TEST_F(GameHostProcessTest, HostsGreetGetTheirPageAndFollowTheTabs) {
  const std::string handle = std::to_string(static_cast<int>(reinterpret_cast<INT_PTR>(hwnd_)));
  const std::wstring gameUrl = L"http://127.0.0.1:1/play?gameid=5&serverid=1";
  const std::string gameUrlWithToken = WideToUtf8(gameUrl) + "&zftoken=tok77";

  // (The host's command line reaches it without the leading space.)
  // hello -> navigate with the URL and token -> page events, current URL and page ready.
  const std::wstring game = OpenHostTab(gameUrl, kTabKindGame, true);
  ASSERT_TRUE(hosts_[0]) << "the host did not start";
  ASSERT_TRUE(WaitFor([&] { return main_.FindTab(1)->pageReady; })) << "no page ready from the host";
  EXPECT_EQ(LogLines(game).at(0), "start|h=" + handle + "&tid=1&p=0");
  EXPECT_TRUE(HasLine(game, "1|" + gameUrlWithToken));
  EXPECT_TRUE(main_.FindTab(1)->helloAccepted);
  EXPECT_EQ(WideToUtf8(main_.FindTab(1)->currentUrl), gameUrlWithToken);
  EXPECT_EQ(Attribute(hwnd_, "#loading", "class"), L"loading-off");
  ASSERT_TRUE(WaitFor([&] { return !main_.events.empty(); }));
  EXPECT_EQ(main_.events[0].browserId, 1);
  EXPECT_EQ(main_.events[0].name, L"_titlechange");
  EXPECT_EQ(main_.events[0].value, L"Test page;with a semicolon");

  // A background tab's host starts hidden; switching tabs shows one host and hides the other.
  const std::wstring web = OpenHostTab(L"http://127.0.0.1:1/web", kTabKindWebPage, false);
  ASSERT_TRUE(WaitFor([&] { return main_.FindTab(2)->pageReady; }));
  EXPECT_EQ(LogLines(web).at(0), "start|h=" + handle + "&tid=2&p=0&hide=1");
  EXPECT_EQ(main_.CurrentTabId(), 1);
  main_.SelectTab(2, L"");
  ASSERT_TRUE(WaitFor([&] { return HasLine(web, "2|1") && HasLine(game, "2|0"); }));

  // Closing a tab: unmute, then close, and its host ends.
  main_.CloseTab(2);
  ASSERT_EQ(::WaitForSingleObject(hosts_[1].Get(), kHostWaitMs), WAIT_OBJECT_0) << "the closed tab's host is still running";
  EXPECT_EQ(LinesFrom(web, "9|"), (std::vector<std::string>{"9|1", "3|1", "exit|0"}));
  EXPECT_EQ(main_.CurrentTabId(), 1);
  // The tab to the left is current again.
  ASSERT_TRUE(WaitFor([&] {
    const auto lines = LinesFrom(game, "2|0");
    return std::find(lines.begin(), lines.end(), "2|1") != lines.end();
  }));

  // Closing all: the remaining host quits.
  main_.CloseAllTabs(false);
  ASSERT_EQ(::WaitForSingleObject(hosts_[0].Get(), kHostWaitMs), WAIT_OBJECT_0);
  EXPECT_EQ(LinesFrom(game, "15|"), (std::vector<std::string>{"15|1", "exit|0"}));
}

TEST_F(GameHostProcessTest, HostsOfTabsClosedBeforeTheirHelloEndAllTheSame) {
  // It greets late, after its tab closed: the hello is answered with quit.
  ::SetEnvironmentVariableW(L"LUDORAX_TEST_HOST_HELLO", L"late");
  const std::wstring late = OpenHostTab(L"http://127.0.0.1:1/play?gameid=5", kTabKindGame, true);
  ASSERT_TRUE(hosts_[0]) << "the host did not start";
  main_.CloseTab(1);
  ASSERT_TRUE(WaitFor([&] { return HostEnded(0); })) << "the host that greeted late still runs";
  const auto afterHello = LinesFrom(late, "hello|");
  ASSERT_FALSE(afterHello.empty());
  EXPECT_EQ(std::vector<std::string>(afterHello.begin() + 1, afterHello.end()),
            (std::vector<std::string>{"15|1", "exit|0"}));

  // It never greets: it is ended when its grace is over.
  ::SetEnvironmentVariableW(L"LUDORAX_TEST_HOST_HELLO", L"never");
  main_.SetHostGreetingGrace(3000);
  const std::wstring silent = OpenHostTab(L"http://127.0.0.1:1/web", kTabKindWebPage, true);
  ASSERT_TRUE(hosts_[1]) << "the host did not start";
  ASSERT_TRUE(WaitFor([&] { return !LogLines(silent).empty(); })) << "the silent host did not start";
  main_.CloseTab(2);
  ASSERT_TRUE(WaitFor([&] { return HostEnded(1); })) << "the host that never greeted still runs";
  DWORD exitCode = 0;
  ASSERT_TRUE(::GetExitCodeProcess(hosts_[1].Get(), &exitCode));
  EXPECT_EQ(exitCode, 1u);  // ended, not closed
  EXPECT_EQ(LogLines(silent).size(), 1u) << "it got something on its channel";
}

TEST_F(GameHostProcessTest, AGameWhoseHostEndedOpensAgainInANewHost) {
  const std::string handle = std::to_string(static_cast<int>(reinterpret_cast<INT_PTR>(hwnd_)));
  const std::wstring gameUrl = L"http://127.0.0.1:1/play?gameid=5&serverid=1";
  OpenHostTab(gameUrl, kTabKindGame, true);
  ASSERT_TRUE(hosts_[0]) << "the host did not start";
  ASSERT_TRUE(WaitFor([&] { return main_.FindTab(1)->pageReady; })) << "no page ready from the host";
  const DWORD firstHost = main_.FindTab(1)->hostProcessId;
  ASSERT_TRUE(::TerminateProcess(hosts_[0].Get(), 9));  // killed, as a crash would end it
  ASSERT_EQ(::WaitForSingleObject(hosts_[0].Get(), kHostWaitMs), WAIT_OBJECT_0);

  const std::wstring second = OpenHostTab(gameUrl, kTabKindGame, true);
  ASSERT_TRUE(hosts_[1]) << "no new host for the game";
  EXPECT_EQ(main_.Tabs().size(), 2u);
  EXPECT_NE(main_.FindTab(1)->hostProcessId, firstHost);
  ASSERT_TRUE(WaitFor([&] { return main_.FindTab(1)->pageReady; })) << "the new host did not bring the game";
  EXPECT_EQ(LogLines(second).at(0), "start|h=" + handle + "&tid=1&p=0");
  EXPECT_TRUE(HasLine(second, "1|" + WideToUtf8(gameUrl) + "&zftoken=tok77"));

  main_.CloseTab(1);
  ASSERT_EQ(::WaitForSingleObject(hosts_[1].Get(), kHostWaitMs), WAIT_OBJECT_0) << "the new host is still running";
  EXPECT_EQ(LinesFrom(second, "9|"), (std::vector<std::string>{"9|1", "3|1", "exit|0"}));
}

TEST_F(GameHostProcessTest, AnHtml5TabIsHostedByTrelka) {
  // The HTML5 host beside the program takes the tab: it greets with its own window, gets
  // the page with the token, reports it ready, sits over the game area and ends with the tab.
  const std::wstring url = L"http://127.0.0.1:1/h5game/play?gameid=8&serverid=2";
  main_.OpenTab("H5", url, kTabKindGame, true);
  const TabRecord& tab = *main_.FindTab(1);
  hosts_.emplace_back(::OpenProcess(SYNCHRONIZE, FALSE, tab.hostProcessId));
  ASSERT_TRUE(hosts_[0]) << "Trelka.exe did not start";
  ASSERT_TRUE(WaitFor([&] { return main_.FindTab(1)->pageReady; })) << "no page ready from Trelka";
  EXPECT_TRUE(main_.FindTab(1)->helloAccepted);
  EXPECT_EQ(WideToUtf8(main_.FindTab(1)->currentUrl), WideToUtf8(url) + "&zftoken=tok77");
  EXPECT_EQ(Attribute(hwnd_, "#loading", "class"), L"loading-off");

  HWND host = ::FindWindowExW(hwnd_, nullptr, L"class-trelka-game", nullptr);
  ASSERT_NE(host, nullptr);
  DWORD owner = 0;
  ::GetWindowThreadProcessId(host, &owner);
  EXPECT_EQ(owner, main_.FindTab(1)->hostProcessId);
  RECT client{};
  ::GetClientRect(hwnd_, &client);
  RECT placed{};
  ::GetWindowRect(host, &placed);
  ::MapWindowPoints(HWND_DESKTOP, hwnd_, reinterpret_cast<POINT*>(&placed), 2);
  const RECT area = CConfigXml::GetInstance().GetRect(kRectGameArea);
  const int bottomBar = CConfigXml::GetInstance().GetSize(kSizeBelowGameArea).cy;
  EXPECT_EQ(placed.left, area.left);
  EXPECT_EQ(placed.top, area.top);
  EXPECT_EQ(placed.right, client.right - 1);
  EXPECT_EQ(placed.bottom, client.bottom - bottomBar);

  // Its window is our window's child: destroying it talks to this thread, which pumps.
  main_.CloseTab(1);
  EXPECT_TRUE(WaitFor([&] { return ::WaitForSingleObject(hosts_[0].Get(), 0) == WAIT_OBJECT_0; }))
      << "Trelka.exe is still running";
}

TEST_F(GameHostProcessTest, HelloWithAWindowOfAnotherProcessGetsNoPage) {
  main_.SetHostGreetingGrace(1000);  // its tab's close ends it: it never greets as itself
  ::SetEnvironmentVariableW(L"LUDORAX_TEST_HOST_HELLO", L"foreign");
  const std::wstring log = OpenHostTab(L"http://127.0.0.1:1/play?gameid=5", kTabKindGame, true);
  ::SetEnvironmentVariableW(L"LUDORAX_TEST_HOST_HELLO", nullptr);
  ASSERT_TRUE(hosts_[0]);
  // The host greets with the main window's handle: a window, but not one of the host's.
  ASSERT_TRUE(WaitFor([&] { return !LinesFrom(log, "hello|").empty(); })) << "the host never greeted";
  ludorax::testing::PumpUntil([] { return false; }, 1000);  // its hello arrives meanwhile
  for (const std::string& line : LogLines(log)) EXPECT_NE(line.rfind("1|", 0), 0u) << line;
  EXPECT_FALSE(main_.FindTab(1)->helloAccepted);
  EXPECT_FALSE(main_.FindTab(1)->pageReady);
  EXPECT_EQ(Attribute(hwnd_, "#loading", "class"), L"loading-on");
}

}  // namespace
}  // namespace ludorax::tabs_test
