// The main window's tabs in this process, on the shipped main page in our engine: opening,
// reuse, selecting and closing read back from the strip's DOM, what goes to each host's
// channel (read here in place of the host), and what the channel is allowed to say for a tab.
// Hosts are not started: the starter records each command line and names a process.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "accounts/PluginRepairConstants.h"
#include "shared/ConfigIds.h"
#include "shared/ConfigXml.h"
#include "shared/Holders.h"
#include "shared/IpcCommands.h"
#include "shared/SetupConf.h"
#include "shared/SystemHelpers.h"
#include "shared/TextHelpers.h"
#include "shell/AllMutedFlag.h"
#include "shell/BoxApp.h"
#include "shell/BoxWindowClass.h"
#include "shell/FrameLayout.h"
#include "shell/MainWindowMessages.h"
#include "shell/TabConstants.h"
#include "shell/TabStrip.h"
#include "tests/fixtures/MainPagePicture.h"
#include "tests/fixtures/ScriptedBrowserControl.h"
#include "tests/shell/PopupStandIn.h"
#include "tests/shell/TabsTestWindow.h"

namespace ludorax::tabs_test {
namespace {

std::wstring Url(const wchar_t* path) { return std::wstring(L"http://127.0.0.1:1") + path; }
std::wstring WithToken(const std::wstring& url) {
  return url + (url.find(L'?') == std::wstring::npos ? L"?" : L"&") + L"zftoken=tok77";
}

// Shown by its own style (the main window under test need not be visible).
bool Shown(HWND window) { return (::GetWindowLongW(window, GWL_STYLE) & WS_VISIBLE) != 0; }

// What the strip shows of the window's page as the engine drew it.
std::vector<ludorax::testing::DrawnTab> DrawnTabs(HWND window) {
  WindowDc dc(window);
  return ludorax::testing::ReadTabStrip([&](int x, int y) { return ::GetPixel(dc.Get(), x, y); }, kWindowWidth);
}

// The centres of the tab strip's close marks, left to right.
std::vector<POINT> CloseMarks(HWND window) {
  std::vector<POINT> centres;
  for (const auto& tab : DrawnTabs(window)) {
    const auto& mark = tab.closeMark;
    if (!mark.empty) centres.push_back(POINT{(mark.left + mark.right) / 2, (mark.top + mark.bottom) / 2});
  }
  return centres;
}

// A process of this test's program, held suspended: a host that the test can end.
struct ChildProcess {
  UniqueHandle forTest;    // to end it
  UniqueHandle forWindow;  // what the window keeps
};
ChildProcess SuspendedChild() {
  wchar_t program[MAX_PATH] = {};
  ::GetModuleFileNameW(nullptr, program, MAX_PATH);
  std::wstring line = L"\"" + std::wstring(program) + L"\" --gtest_list_tests";
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION started{};
  ChildProcess child;
  if (!::CreateProcessW(program, line.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr, nullptr, &startup,
                        &started))
    return child;
  ::CloseHandle(started.hThread);
  child.forTest.Reset(started.hProcess);
  HANDLE copy = nullptr;
  ::DuplicateHandle(::GetCurrentProcess(), started.hProcess, ::GetCurrentProcess(), &copy, 0, FALSE,
                    DUPLICATE_SAME_ACCESS);
  child.forWindow.Reset(copy);
  return child;
}

bool Ended(const UniqueHandle& process) { return ::WaitForSingleObject(process.Get(), 0) == WAIT_OBJECT_0; }

DWORD ProcessOfWindow(HWND window) {
  DWORD process = 0;
  ::GetWindowThreadProcessId(window, &process);
  return process;
}

class TabsWindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterBoxWindowClass(::GetModuleHandleW(nullptr), nullptr); }

  void SetUp() override {
    UseOwnChannelNames();
    LogIn();
    SetAllMuted(false);
    main_.SetHostStarter([this](const HostCommand& command) -> std::optional<StartedHost> {
      starts_.push_back(command);
      StartedHost host;
      host.process.Reset(::OpenProcess(SYNCHRONIZE, FALSE, ::GetCurrentProcessId()));
      host.processId = hostProcessId_;
      return host;
    });
    ASSERT_EQ(main_.Create(0, 0, kWindowWidth, kWindowHeight, L"tabs under test"), 1);
    hwnd_ = main_.Handle();
  }

  void TearDown() override {
    ::DestroyWindow(hwnd_);
    CSyncMgr::Destroy();
    MSG m;
    while (::PeekMessageW(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
    UserStore::Instance().Session().SetBusy(false);
    LogOut();
  }

  // The hello a host would send with a window of the given process's.
  void Hello(int tabId, HWND window) {
    main_.OnSyncMessage(IPC_CMD_HELLO,
                        (std::to_string(tabId) + "," + std::to_string(static_cast<int>(reinterpret_cast<INT_PTR>(window))))
                            .c_str());
  }
  // Lets the window take what it posted to itself.
  void Pump() { ludorax::testing::PumpUntil([] { return false; }, 50); }

  // The layout command for the test configuration's game area and the window as it is.
  std::string LayoutNow() {
    RECT client{};
    ::GetClientRect(hwnd_, &client);
    return LayoutCommandBody(false, RECT{3, 80, 0, 0}, client, SIZE{0, 30});
  }
  std::wstring Class(int tabId) { return Attribute(hwnd_, "#tabid" + std::to_string(tabId), "class"); }
  // Shows the window as the user sees it and presses the mouse where a person would.
  void ShowAndPaint() {
    ::ShowWindow(hwnd_, SW_SHOWNOACTIVATE);
    ::UpdateWindow(hwnd_);
    Pump();
    ::RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  }
  void Click(POINT at) {
    ::SendMessageW(hwnd_, WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
    ::SendMessageW(hwnd_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    ::SendMessageW(hwnd_, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    Pump();
  }
  std::wstring Style(const char* selector, const char* property) { return GetPageStyle(hwnd_, selector, property); }

  ludorax::testing::ScopedScriptedControls controls_;  // outlives the window's browsers
  TabsTestWindow main_;
  HWND hwnd_ = nullptr;
  std::vector<HostCommand> starts_;
  DWORD hostProcessId_ = ::GetCurrentProcessId();
};

TEST_F(TabsWindowTest, HomeViewsAreCreatedWithTheHomeTab) {
  ASSERT_EQ(main_.Tabs().size(), 1u);
  const TabRecord& home = main_.Tabs()[0];
  EXPECT_EQ(home.tabId, 0);
  EXPECT_EQ(home.toolbarLayout, kToolbarLayoutDefault);
  EXPECT_EQ(home.url, Url(L"/portal/tab"));
  ASSERT_TRUE(home.browser);
  EXPECT_EQ(home.browser->GetId(), 0);
  ASSERT_EQ(controls_.created.size(), 2u);  // the home view, then the home tab
  EXPECT_EQ(controls_.created[0]->navigations.at(0).url, L"about:blank");
  // Placed on their rectangles, below the title and toolbar.
  main_.LayoutHomeViews();
  for (HWND placed : {::GetParent(controls_.created[0]->Window()), home.browser->GetHwnd()}) {
    ASSERT_TRUE(placed);
    RECT rect{};
    ::GetWindowRect(placed, &rect);
    ::MapWindowPoints(nullptr, hwnd_, reinterpret_cast<POINT*>(&rect), 2);
    EXPECT_EQ(rect.top, 80);
  }
}

TEST_F(TabsWindowTest, OpenSelectScrollAndCloseDriveTheStrip) {
  main_.OpenTab("One", Url(L"/one"), kTabKindWebPage, true);
  ASSERT_EQ(main_.Tabs().size(), 2u);
  const TabRecord& one = main_.Tabs()[1];
  EXPECT_EQ(one.tabId, 1);
  EXPECT_EQ(one.url, WithToken(Url(L"/one")));
  EXPECT_EQ(one.toolbarLayout, kToolbarLayoutDefault);
  EXPECT_FALSE(one.game);
  EXPECT_EQ(main_.CurrentTabId(), 1);
  EXPECT_EQ(Class(1), L"");
  EXPECT_EQ(Class(0), L"home-tab nocur");
  ASSERT_EQ(starts_.size(), 1u);
  const std::wstring handle = std::to_wstring(static_cast<int>(reinterpret_cast<INT_PTR>(hwnd_)));
  EXPECT_EQ(starts_[0].program, GetModulePath(0) + L"\\Fennimor.exe");
  EXPECT_EQ(starts_[0].parameters, L" h=" + handle + L"&tid=1&p=0");
  EXPECT_EQ(Attribute(hwnd_, "#tabid1", "onmousedown"), L"tab_select(this)");
  EXPECT_EQ(Attribute(hwnd_, "#tabid1", "href"), L"#");
  EXPECT_TRUE(Exists(hwnd_, "#tabid1 > span.game-name"));
  EXPECT_TRUE(Exists(hwnd_, "#tabid1 > a.close-tab"));

  main_.OpenTab("Two", Url(L"/two"), kTabKindWebPage, false);  // in the background
  EXPECT_EQ(main_.CurrentTabId(), 1);
  EXPECT_EQ(Class(2), L"nocur");
  EXPECT_EQ(starts_.back().parameters, L" h=" + handle + L"&tid=2&p=0&hide=1");

  // Seven tabs do not fit the 400 px strip: it scrolls so that the newest shows at its end.
  for (int i = 3; i <= 6; ++i) main_.OpenTab("More", Url(L"/more"), kTabKindWebPage, true);
  ASSERT_EQ(main_.Tabs().size(), 7u);
  EXPECT_EQ(main_.Tabs()[3].tabId, 3);  // the third tab opened after the home tab
  EXPECT_EQ(Style("#tab-container", "max-width"), L"400px");
  EXPECT_EQ(Style("#features1", "width"), L"120px");
  EXPECT_EQ(Style("#features1-nav", "width"), L"100px");
  EXPECT_EQ(Style("#features", "width"), PixelText(kWindowWidth - 2));
  EXPECT_EQ(Style("#leftbtn", "display"), L"block");
  EXPECT_EQ(Style("#righttbtn", "display"), L"block");
  EXPECT_EQ(Style("#tabbox", "margin-left"), PixelText(400 - 7 * kTabWidthPx));
  main_.ScrollTabStrip(L"2");
  EXPECT_EQ(Style("#tabbox", "margin-left"), PixelText(400 - 7 * kTabWidthPx + 2 * kTabWidthPx));
  main_.ScrollTabStrip(L"9");
  EXPECT_EQ(Style("#tabbox", "margin-left"), L"0px");

  main_.SelectTab(2, L"");
  EXPECT_EQ(main_.CurrentTabId(), 2);
  EXPECT_EQ(Class(2), L"");
  EXPECT_EQ(Class(6), L"nocur");

  // Closing the current tab selects the one to its left.
  main_.CloseTab(2);
  EXPECT_FALSE(Exists(hwnd_, "#tabid2"));
  EXPECT_EQ(main_.CurrentTabId(), 1);
  EXPECT_EQ(Class(1), L"");
  // The home tab, or a tab that is gone, is never closed.
  main_.CloseTab(0);
  main_.CloseTab(2);
  EXPECT_TRUE(Exists(hwnd_, "#tabid0"));
  EXPECT_EQ(main_.Tabs().size(), 6u);
  // Closing a tab that is not current selects nothing new; the strip fits again.
  for (int id : {3, 4, 5, 6}) main_.CloseTab(id);
  EXPECT_EQ(main_.CurrentTabId(), 1);
  EXPECT_EQ(Style("#leftbtn", "display"), L"none");
  EXPECT_EQ(Style("#tabbox", "margin-left"), L"0px");
}

TEST_F(TabsWindowTest, EachTabShowsItsIconBesideItsLabel) {
  main_.OpenTab("A game", Url(L"/play?gameid=5"), kTabKindGame, false);
  main_.OpenTab("Web", Url(L"/web"), kTabKindWebPage, true);
  ShowAndPaint();
  const auto tabs = DrawnTabs(hwnd_);
  ASSERT_EQ(tabs.size(), 3u) << "not every tab is in view";
  for (size_t i = 0; i < tabs.size(); ++i) {
    const auto& tab = tabs[i];
    SCOPED_TRACE("tab " + std::to_string(i));
    EXPECT_FALSE(tab.label.empty);
    EXPECT_GE(tab.label.left, tab.left + 22) << "the label starts under the icon's place";
    if (i == 0) continue;  // the home tab has neither icon nor close mark
    // The icon in its 16 px box at the tab's upper left, wholly inside the tab.
    ASSERT_FALSE(tab.icon.empty);
    EXPECT_GE(tab.icon.left, tab.left + 6);
    EXPECT_LE(tab.icon.right, tab.left + 22);
    EXPECT_GE(tab.icon.top, 19);
    EXPECT_LE(tab.icon.bottom, 35);
    EXPECT_FALSE(tab.label.Overlaps(tab.icon));
    EXPECT_FALSE(tab.closeMark.empty);
  }
  EXPECT_TRUE(tabs[2].current);
}

TEST_F(TabsWindowTest, ATabClosedByItsMarkLeavesTheOthersAsTheyWere) {
  ChannelReader one(1), two(2), three(3);
  main_.OpenTab("One", Url(L"/one"), kTabKindWebPage, true);
  main_.OpenTab("Two", Url(L"/two"), kTabKindWebPage, true);
  Hello(1, hwnd_);
  Hello(2, hwnd_);
  ShowAndPaint();
  std::vector<POINT> marks = CloseMarks(hwnd_);
  ASSERT_EQ(marks.size(), 2u) << "the close marks of tabs 1 and 2 are not drawn";
  one.Take();
  two.Take();

  // The current tab: its left neighbour is current and shown, and stays so.
  Click(marks[1]);
  EXPECT_FALSE(Exists(hwnd_, "#tabid2"));
  EXPECT_EQ(main_.CurrentTabId(), 1);
  EXPECT_EQ(Class(1), L"");
  EXPECT_EQ(Class(0), L"home-tab nocur");
  EXPECT_EQ(one.Take(), (std::vector<ChannelMessage>{{IPC_CMD_SHOW, "1"}}));
  EXPECT_EQ(two.Take(), (std::vector<ChannelMessage>{{IPC_CMD_UNMUTE, "1"}, {IPC_CMD_CLOSE, "1"}}));
  EXPECT_EQ(Style("#features", "display"), L"block");

  // A background tab, while the home tab is current: the home tab and its views stay.
  main_.OpenTab("Three", Url(L"/three"), kTabKindWebPage, false);
  Hello(3, hwnd_);
  main_.SelectTab(0, L"");
  ShowAndPaint();
  marks = CloseMarks(hwnd_);
  ASSERT_EQ(marks.size(), 2u);
  one.Take();
  three.Take();
  const HWND homeView = main_.FindTab(0)->browser->GetHwnd();
  const bool homeShown = Shown(homeView);
  Click(marks[1]);
  EXPECT_FALSE(Exists(hwnd_, "#tabid3"));
  EXPECT_EQ(main_.CurrentTabId(), 0);
  EXPECT_EQ(Class(0), L"home-tab");
  EXPECT_EQ(Class(1), L"nocur");
  EXPECT_EQ(Shown(homeView), homeShown);
  EXPECT_EQ(Style("#features1", "display"), L"block");
  EXPECT_TRUE(one.Take().empty());
  EXPECT_EQ(three.Take(), (std::vector<ChannelMessage>{{IPC_CMD_UNMUTE, "1"}, {IPC_CMD_CLOSE, "1"}}));

  // Selecting a tab that is gone, or never was, changes nothing either.
  main_.ActivateTab(3, false);
  main_.ActivateTab(77, false);
  EXPECT_EQ(main_.CurrentTabId(), 0);
  EXPECT_EQ(Class(0), L"home-tab");
  EXPECT_TRUE(one.Take().empty());
}

TEST_F(TabsWindowTest, ReuseRules) {
  ChannelReader web(2);
  main_.OpenTab("Game", Url(L"/play?gameid=5&serverid=2"), kTabKindGame, true);
  main_.OpenTab("Web", Url(L"/web"), kTabKindWebPage, true);
  ASSERT_EQ(starts_.size(), 2u);
  EXPECT_TRUE(main_.FindTab(1)->game);
  EXPECT_EQ(main_.FindTab(1)->gameId, 5);
  EXPECT_EQ(main_.FindTab(1)->serverId, 2);

  // The same game again selects its tab and starts nothing.
  main_.OpenTab("Game", Url(L"/start?serverid=2&gameid=5&from=x"), kTabKindGame, true);
  EXPECT_EQ(starts_.size(), 2u);
  EXPECT_EQ(main_.CurrentTabId(), 1);
  // Another server, or another small uid, is another game.
  main_.OpenTab("Game", Url(L"/play?gameid=5&serverid=3"), kTabKindGame, true);
  main_.OpenTab("Game", Url(L"/play?gameid=5&serverid=2&small_uid=8"), kTabKindGame, true);
  EXPECT_EQ(starts_.size(), 4u);
  // A game link without a game id is not the home tab (game id 0): it opens a tab.
  main_.OpenTab("News", Url(L"/news"), kTabKindGame, true);
  EXPECT_EQ(starts_.size(), 5u);
  EXPECT_EQ(main_.CurrentTabId(), 5);
  EXPECT_FALSE(main_.FindTab(5)->game);

  // A blank link whose page is a host tab's current page: that tab, told the new URL.
  Hello(2, hwnd_);
  web.Take();
  main_.OnSyncMessage(IPC_CMD_NAVIGATE_COMPLETE, "2;http://127.0.0.1:1/web?from=page");
  main_.OpenTab("", Url(L"/web?page=2"), kTabKindBlank, true);
  EXPECT_EQ(starts_.size(), 5u);
  EXPECT_EQ(main_.CurrentTabId(), 2);
  const auto sent = web.Take();
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent.front(), (ChannelMessage{IPC_CMD_NAVIGATE, WideToUtf8(Url(L"/web?page=2"))}));

  // The home tab's page is its browser's location: the browser navigates.
  ludorax::testing::ScriptedBrowserControl* homeControl = controls_.created[1].Get();
  homeControl->location = Url(L"/portal/tab");
  main_.OpenTab("", Url(L"/portal/tab?x=1"), kTabKindBlank, true);
  EXPECT_EQ(main_.CurrentTabId(), 0);
  EXPECT_EQ(homeControl->navigations.back().url, Url(L"/portal/tab?x=1"));
  EXPECT_EQ(starts_.size(), 5u);
}

TEST_F(TabsWindowTest, HelloIsAcceptedOnlyFromTheTabsOwnHost) {
  // The tab's host is another process: the desktop's.
  HWND foreignWindow = ::GetDesktopWindow();
  hostProcessId_ = ProcessOfWindow(foreignWindow);
  ASSERT_NE(hostProcessId_, ::GetCurrentProcessId());
  ChannelReader host(1);
  main_.OpenTab("Game", Url(L"/play?gameid=5&serverid=1"), kTabKindGame, true);
  host.Take();

  // Before its hello, nothing the channel says for the tab counts.
  main_.OnSyncMessage(IPC_CMD_BROWSER_EVENT, "1;_titlechange;forged");
  main_.OnSyncMessage(IPC_CMD_PAGE_READY, "1");
  main_.OnSyncMessage(IPC_CMD_NAVIGATE_COMPLETE, "1;http://elsewhere/");
  Hello(1, hwnd_);  // a window of this process, not of the host
  Hello(0, hwnd_);  // the home tab has no host
  Hello(42, foreignWindow);
  main_.OnSyncMessage(IPC_CMD_HELLO, "1");
  Pump();
  EXPECT_TRUE(host.Take().empty());
  EXPECT_TRUE(main_.events.empty());
  EXPECT_FALSE(main_.FindTab(1)->pageReady);
  EXPECT_EQ(main_.FindTab(1)->currentUrl, L"");

  // The host's own window: the answer is the tab's URL with the token, then where the host
  // goes and that its tab is current.
  Hello(1, foreignWindow);
  EXPECT_EQ(host.Take(), (std::vector<ChannelMessage>{
                             {IPC_CMD_NAVIGATE, WideToUtf8(WithToken(Url(L"/play?gameid=5&serverid=1")))},
                             {IPC_CMD_LAYOUT, LayoutNow()},
                             {IPC_CMD_SHOW, "1"}}));

  // Now its events arrive as the tab's; ids of other browsers are not the host's to use.
  EXPECT_EQ(Attribute(hwnd_, "#loading", "class"), L"loading-on");
  main_.OnSyncMessage(IPC_CMD_BROWSER_EVENT, "1;_titlechange;A;B");
  for (const char* forged : {"0;_windowClose;", "-1;_gogame;http://x/", "10009;_close;", "2;_titlechange;x", "1"})
    main_.OnSyncMessage(IPC_CMD_BROWSER_EVENT, forged);
  main_.OnSyncMessage(IPC_CMD_NAVIGATE_COMPLETE, "1;http://127.0.0.1:1/p;x=1");
  main_.OnSyncMessage(IPC_CMD_PAGE_READY, "0");
  main_.OnSyncMessage(IPC_CMD_GO_BACK, "1");  // not a command the main program takes
  EXPECT_FALSE(main_.FindTab(1)->pageReady);
  main_.OnSyncMessage(IPC_CMD_PAGE_READY, "1");
  Pump();
  ASSERT_EQ(main_.events.size(), 1u);
  EXPECT_EQ(main_.events[0].browserId, 1);
  EXPECT_EQ(main_.events[0].name, L"_titlechange");
  EXPECT_EQ(main_.events[0].value, L"A;B");
  EXPECT_EQ(main_.FindTab(1)->currentUrl, L"http://127.0.0.1:1/p;x=1");
  EXPECT_TRUE(main_.FindTab(1)->pageReady);
  EXPECT_EQ(Attribute(hwnd_, "#loading", "class"), L"loading-off");
}

TEST_F(TabsWindowTest, UrlSelectedBeforeTheHelloIsTheHellosAnswer) {
  ChannelReader host(1);
  main_.OpenTab("Web", Url(L"/first"), kTabKindWebPage, true);
  main_.SelectTab(1, Url(L"/second"));
  // The host's channel is not open before its hello: nothing may be sent that would be lost.
  for (const ChannelMessage& m : host.Take()) EXPECT_NE(m.command, IPC_CMD_NAVIGATE) << m;
  Hello(1, hwnd_);
  EXPECT_EQ(host.Take(), (std::vector<ChannelMessage>{
                             {IPC_CMD_NAVIGATE, WideToUtf8(Url(L"/second"))}, {IPC_CMD_LAYOUT, LayoutNow()}, {IPC_CMD_SHOW, "1"}}));
  EXPECT_EQ(main_.FindTab(1)->url, WithToken(Url(L"/first")));  // what a reload opens
  main_.SelectTab(1, Url(L"/third"));
  const auto sent = host.Take();
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent.front(), (ChannelMessage{IPC_CMD_NAVIGATE, WideToUtf8(Url(L"/third"))}));
  // A tab that does not exist is not selected.
  main_.SelectTab(9, Url(L"/x"));
  EXPECT_EQ(main_.CurrentTabId(), 1);
}

TEST_F(TabsWindowTest, HelloAnswerRepeatsWhatWasLostBeforeTheHostListened) {
  // Selected and muted before its host listens: both went nowhere.
  SetAllMuted(true);
  main_.OpenTab("Game", Url(L"/play?gameid=5"), kTabKindGame, false);
  main_.OpenTab("Web", Url(L"/web"), kTabKindWebPage, true);
  main_.SelectTab(1, L"");
  main_.SelectTab(2, L"");
  SetAllMuted(false);
  ChannelReader game(1), web(2);
  Hello(1, hwnd_);
  Hello(2, hwnd_);
  EXPECT_EQ(game.Take(), (std::vector<ChannelMessage>{{IPC_CMD_NAVIGATE, WideToUtf8(WithToken(Url(L"/play?gameid=5")))},
                                                      {IPC_CMD_LAYOUT, LayoutNow()},
                                                      {IPC_CMD_SHOW, "0"},
                                                      {IPC_CMD_MUTE, ""}}));
  EXPECT_EQ(web.Take(), (std::vector<ChannelMessage>{{IPC_CMD_NAVIGATE, WideToUtf8(WithToken(Url(L"/web")))},
                                                     {IPC_CMD_LAYOUT, LayoutNow()},
                                                     {IPC_CMD_SHOW, "1"},
                                                     {IPC_CMD_MUTE, ""}}));
  // Layout goes to every host tab, not to the home tab.
  main_.SendLayoutToHosts();
  EXPECT_EQ(game.Take(), (std::vector<ChannelMessage>{{IPC_CMD_LAYOUT, LayoutNow()}}));
  EXPECT_EQ(LayoutNow(), "0;3,80," + std::to_string(kWindowWidth - 1) + "," + std::to_string(kWindowHeight - 30));
}

TEST_F(TabsWindowTest, ClosingSendsUnmuteThenCloseAndClosingAllRemembersGames) {
  ChannelReader game(1), web(2), other(3);
  main_.OpenTab("Game", Url(L"/play?gameid=5&serverid=1"), kTabKindGame, true);
  main_.OpenTab("Web", Url(L"/web"), kTabKindWebPage, true);
  main_.OpenTab("Other", Url(L"/play?gameid=6"), kTabKindGame, true);
  for (int tab : {1, 2, 3}) Hello(tab, hwnd_);
  other.Take();
  main_.CloseTab(3);
  EXPECT_EQ(other.Take(), (std::vector<ChannelMessage>{{IPC_CMD_UNMUTE, "1"}, {IPC_CMD_CLOSE, "1"}}));
  EXPECT_EQ(main_.CurrentTabId(), 2);

  std::vector<std::wstring>& remembered = UserStore::Instance().GameUrls();
  remembered = {L"http://127.0.0.1:1/old"};
  game.Take();
  web.Take();
  main_.CloseAllTabs(true);
  EXPECT_EQ(game.Take(), (std::vector<ChannelMessage>{{IPC_CMD_QUIT, "1"}}));
  EXPECT_EQ(web.Take(), (std::vector<ChannelMessage>{{IPC_CMD_QUIT, "1"}}));
  // Only games are remembered, and without the session token (the list is saved to a file).
  EXPECT_EQ(remembered, (std::vector<std::wstring>{Url(L"/play?gameid=5&serverid=1")}));
  ASSERT_EQ(main_.Tabs().size(), 1u);
  EXPECT_EQ(main_.CurrentTabId(), 0);
  EXPECT_EQ(Class(0), L"home-tab");
  EXPECT_FALSE(Exists(hwnd_, "#tabid1"));

  // Without remembering, the list stays as it was.
  main_.OpenTab("Game", Url(L"/play?gameid=7"), kTabKindGame, true);
  main_.CloseAllTabs(false);
  EXPECT_EQ(remembered, (std::vector<std::wstring>{Url(L"/play?gameid=5&serverid=1")}));
  remembered.clear();
}

TEST_F(TabsWindowTest, HostsThatEndedOrNeverGreetedAreHandledThroughTheirProcess) {
  // Each host is a process the test can end; its hellos come with this process's windows.
  std::vector<UniqueHandle> hosts;
  struct EndedAtExit {
    std::vector<UniqueHandle>& hosts;
    ~EndedAtExit() {
      for (const UniqueHandle& host : hosts) ::TerminateProcess(host.Get(), 0);
    }
  } endedAtExit{hosts};
  main_.SetHostStarter([&](const HostCommand& command) -> std::optional<StartedHost> {
    starts_.push_back(command);
    ChildProcess child = SuspendedChild();
    if (!child.forTest) return std::nullopt;
    hosts.push_back(std::move(child.forTest));
    StartedHost host;
    host.process = std::move(child.forWindow);
    host.processId = ::GetCurrentProcessId();
    return host;
  });
  ChannelReader game(1), web(2), early(3), silent(4);
  const std::wstring gameUrl = Url(L"/play?gameid=5&serverid=1");

  // A game whose host ended: opening it again starts a new host for its tab.
  main_.OpenTab("Game", gameUrl, kTabKindGame, true);
  ASSERT_EQ(hosts.size(), 1u);
  Hello(1, hwnd_);
  main_.SelectTab(0, L"");
  game.Take();
  ::TerminateProcess(hosts[0].Get(), 9);
  ::WaitForSingleObject(hosts[0].Get(), 5000);
  main_.OpenTab("Game", gameUrl, kTabKindGame, true);
  ASSERT_EQ(hosts.size(), 2u);
  EXPECT_EQ(main_.Tabs().size(), 2u);
  EXPECT_EQ(main_.CurrentTabId(), 1);
  EXPECT_EQ(starts_.back().parameters, starts_[0].parameters);  // tab 1's line, in view
  EXPECT_FALSE(main_.FindTab(1)->helloAccepted);
  EXPECT_EQ(Attribute(hwnd_, "#loading", "class"), L"loading-on");
  game.Take();
  Hello(1, hwnd_);  // the new host greets and gets the game
  EXPECT_EQ(game.Take(), (std::vector<ChannelMessage>{
                             {IPC_CMD_NAVIGATE, WideToUtf8(WithToken(gameUrl))}, {IPC_CMD_LAYOUT, LayoutNow()}, {IPC_CMD_SHOW, "1"}}));
  // An open host is reused as before: nothing new starts.
  main_.OpenTab("Game", gameUrl, kTabKindGame, true);
  EXPECT_EQ(hosts.size(), 2u);

  // Closing a tab whose host ended tells its channel nothing; closing all likewise.
  ::TerminateProcess(hosts[1].Get(), 9);
  ::WaitForSingleObject(hosts[1].Get(), 5000);
  game.Take();
  main_.CloseTab(1);
  EXPECT_TRUE(game.Take().empty());
  main_.OpenTab("Web", Url(L"/web"), kTabKindWebPage, true);
  ASSERT_EQ(hosts.size(), 3u);
  Hello(2, hwnd_);
  ::TerminateProcess(hosts[2].Get(), 9);
  ::WaitForSingleObject(hosts[2].Get(), 5000);
  web.Take();
  main_.CloseAllTabs(false);
  EXPECT_TRUE(web.Take().empty());

  // Closed before its hello: the hello, when it comes, is answered with quit, once.
  main_.OpenTab("Early", Url(L"/early"), kTabKindWebPage, true);
  ASSERT_EQ(hosts.size(), 4u);
  early.Take();
  main_.CloseTab(3);
  EXPECT_TRUE(early.Take().empty());
  Hello(3, ::GetDesktopWindow());  // not a window of its host
  EXPECT_TRUE(early.Take().empty());
  Hello(3, hwnd_);
  EXPECT_EQ(early.Take(), (std::vector<ChannelMessage>{{IPC_CMD_QUIT, "1"}}));
  Hello(3, hwnd_);
  EXPECT_TRUE(early.Take().empty());
  EXPECT_FALSE(Ended(hosts[3]));

  // Closed before its hello and never greeting: ended when its grace is over.
  main_.SetHostGreetingGrace(200);
  main_.OpenTab("Silent", Url(L"/silent"), kTabKindWebPage, true);
  ASSERT_EQ(hosts.size(), 5u);
  silent.Take();
  main_.CloseTab(4);
  EXPECT_FALSE(Ended(hosts[4]));
  EXPECT_TRUE(ludorax::testing::PumpUntil([&] { return Ended(hosts[4]); }, 5000)) << "the silent host still runs";
  EXPECT_TRUE(silent.Take().empty());
}

TEST_F(TabsWindowTest, GameTabsAreFoundAndClosedByGameAndServer) {
  int gameId = -1, serverId = -1;
  EXPECT_FALSE(main_.FindFirstGameTab(&gameId, &serverId));
  EXPECT_EQ(gameId, 0);
  main_.OpenTab("Web", Url(L"/web"), kTabKindWebPage, true);
  main_.OpenTab("Game", Url(L"/play?gameid=5"), kTabKindGame, true);
  main_.OpenTab("Game", Url(L"/play?gameid=6&serverid=2"), kTabKindGame, true);
  EXPECT_FALSE(main_.FindFirstGameTab(&gameId, &serverId));  // the first game has no server
  EXPECT_EQ(gameId, 5);
  main_.CloseGameTab(5, 0);
  EXPECT_TRUE(main_.FindFirstGameTab(&gameId, &serverId));
  EXPECT_EQ(gameId, 6);
  EXPECT_EQ(serverId, 2);
  main_.CloseGameTabById(6, 3);  // no such server: nothing closes
  EXPECT_EQ(main_.Tabs().size(), 3u);
  main_.CloseGameTabById(6, 2);
  EXPECT_EQ(main_.Tabs().size(), 2u);
}

TEST_F(TabsWindowTest, OpenTabsAreBounded) {
  while (main_.Tabs().size() < kMaxOpenTabs) main_.OpenTab("Tab", Url(L"/page"), kTabKindWebPage, false);
  const size_t started = starts_.size();
  main_.OpenTab("One too many", Url(L"/page"), kTabKindWebPage, true);
  EXPECT_EQ(main_.Tabs().size(), kMaxOpenTabs);
  EXPECT_EQ(starts_.size(), started);
  EXPECT_FALSE(Exists(hwnd_, "#tabid" + std::to_string(kMaxOpenTabs)));
  // Reusing an open tab still works at the bound.
  main_.OpenTab("", Url(L"/play?gameid=1"), kTabKindGame, true);
  main_.CloseTab(1);
  main_.OpenTab("Game", Url(L"/play?gameid=1"), kTabKindGame, true);
  EXPECT_EQ(main_.Tabs().size(), kMaxOpenTabs);
}

TEST_F(TabsWindowTest, ActivationShowsHidesMutesAndSetsTheToolbar) {
  SetAllMuted(true);
  ChannelReader host(1);
  main_.OpenTab("Game", Url(L"/play?gameid=5"), kTabKindGame, true);
  EXPECT_EQ(host.Take(), (std::vector<ChannelMessage>{{IPC_CMD_SHOW, "1"}, {IPC_CMD_MUTE, ""}}));
  EXPECT_TRUE(main_.FindTab(1)->muted);
  EXPECT_EQ(Attribute(hwnd_, "#sound", "class"), L"sound-off");
  EXPECT_EQ(Style("#features", "display"), L"block");
  EXPECT_EQ(Style("#features1", "display"), L"none");
  EXPECT_EQ(Attribute(hwnd_, "#btn_back", "class"), L"back-disabled");
  EXPECT_EQ(Attribute(hwnd_, "#btn_forward", "class"), L"forward-disabled");
  EXPECT_EQ(Attribute(hwnd_, "#loading", "class"), L"loading-on");

  main_.SelectTab(0, L"");
  EXPECT_EQ(host.Take(), (std::vector<ChannelMessage>{{IPC_CMD_SHOW, "0"}}));
  EXPECT_EQ(Style("#features", "display"), L"none");
  EXPECT_EQ(Style("#features1", "display"), L"block");
  EXPECT_EQ(Attribute(hwnd_, "#loading", "class"), L"loading-off");

  main_.FindTab(1)->canGoBack = true;
  main_.FindTab(1)->canGoForward = true;
  main_.ActivateTab(1, false);
  EXPECT_EQ(host.Take(), (std::vector<ChannelMessage>{{IPC_CMD_SHOW, "1"}}));  // muted once
  EXPECT_EQ(Attribute(hwnd_, "#btn_back", "class"), L"sound-down");
  EXPECT_EQ(Attribute(hwnd_, "#btn_forward", "class"), L"sound-up");
  SetAllMuted(false);
}

TEST_F(TabsWindowTest, TheSoundButtonShowsTheCurrentTabsOwnState) {
  main_.OpenTab("Game", Url(L"/play?gameid=5"), kTabKindGame, true);
  main_.OpenTab("Other", Url(L"/play?gameid=6"), kTabKindGame, true);
  main_.SelectTab(1, L"");
  main_.SwitchSound(1, true);  // this tab alone
  EXPECT_EQ(Attribute(hwnd_, "#sound", "class"), L"sound-off");
  struct Row {
    int tab;
    const wchar_t* button;
  } rows[] = {{2, L"sound-on"}, {1, L"sound-off"}, {0, L"sound-on"}, {1, L"sound-off"}};
  for (const Row& row : rows) {
    main_.SelectTab(row.tab, L"");
    EXPECT_EQ(Attribute(hwnd_, "#sound", "class"), row.button) << "tab " << row.tab;
  }
  // All tabs muted, then one unmuted on its own: each shows its own state.
  main_.SwitchSound(0, true);
  main_.SelectTab(2, L"");
  EXPECT_EQ(Attribute(hwnd_, "#sound", "class"), L"sound-off");
  main_.SwitchSound(2, false);
  EXPECT_EQ(Attribute(hwnd_, "#sound", "class"), L"sound-on");
  main_.SelectTab(1, L"");
  EXPECT_EQ(Attribute(hwnd_, "#sound", "class"), L"sound-off");
  main_.SelectTab(2, L"");
  EXPECT_EQ(Attribute(hwnd_, "#sound", "class"), L"sound-on");
  main_.SwitchSound(0, false);
}

TEST_F(TabsWindowTest, LoginGateAndBindChecks) {
  ludorax::testing::StandInFactory popups;  // the binding pop-up's modal run is recorded, not run
  LogOut();
  main_.OpenTab("Game", Url(L"/play?gameid=5"), kTabKindGame, true);
  EXPECT_FALSE(main_.LoginOrBind());
  EXPECT_FALSE(main_.ShowBindPopup(400, 300, Url(L"/bind"), true));
  Pump();
  EXPECT_EQ(main_.loginRequests, 3);
  EXPECT_EQ(main_.Tabs().size(), 1u);
  EXPECT_TRUE(starts_.empty());

  // While the login worker has the session, no guest login is tried beside it.
  LogIn();
  UserStore::Instance().Session().SetBusy(true);
  main_.OpenTab("Game", Url(L"/play?gameid=5"), kTabKindGame, true);
  UserStore::Instance().Session().SetBusy(false);
  Pump();
  EXPECT_EQ(main_.loginRequests, 4);
  EXPECT_EQ(main_.Tabs().size(), 1u);

  EXPECT_TRUE(main_.LoginOrBind());
  EXPECT_FALSE(main_.ShowBindPopup(0, 300, Url(L"/bind"), false));
  EXPECT_FALSE(main_.ShowBindPopup(400, -1, Url(L"/bind"), false));
  EXPECT_FALSE(main_.ShowBindPopup(400, 300, L"", false));
  EXPECT_TRUE(main_.ShowBindPopup(400, 300, Url(L"/bind"), true));
  // Centring the new pop-up moves it; only its modal run matters here.
  std::vector<std::string> runs = ludorax::testing::PopupLog();
  runs.erase(std::remove_if(runs.begin(), runs.end(),
                            [](const std::string& line) { return line.rfind("WM_MOVE", 0) == 0; }),
             runs.end());
  EXPECT_EQ(runs, std::vector<std::string>{"RunModal 9"});
}

TEST_F(TabsWindowTest, GuestsAreAskedToBindWithTheFirstGame) {
  main_.OpenTab("Web", Url(L"/web"), kTabKindWebPage, true);
  main_.OpenTab("Game", Url(L"/play?gameid=5&serverid=2"), kTabKindGame, true);
  ASSERT_TRUE(UserStore::Instance().Session().Login(
      false, false, R"({"user_id":"78","token":"guest78","username":"g","logintype":5})", 0, false));
  ASSERT_TRUE(UserStore::Instance().Session().IsGuest());
  ludorax::testing::StandInFactory popups;  // the binding pop-up's modal run is recorded, not run
  EXPECT_FALSE(main_.LoginOrBind());
  EXPECT_FALSE(main_.ShowBindPopup(400, 300, Url(L"/bind"), true));
  EXPECT_TRUE(main_.ShowBindPopup(400, 300, Url(L"/bind"), false));
  Pump();
  EXPECT_EQ(main_.guestRequests, (std::vector<std::pair<int, int>>{{5, 2}, {5, 2}}));
  EXPECT_EQ(main_.loginRequests, 0);
}

TEST_F(TabsWindowTest, PluginWaitsSendTheTabToTheLoadingPageThenReloadIt) {
  std::vector<int> queued;
  main_.SetPluginRepair([](int plugin) { return plugin == 3; }, [&](int plugin) { queued.push_back(plugin); });
  ChannelReader host(1);
  main_.OpenTab("Game", Url(L"/play?gameid=5"), kTabKindGame, true);
  Hello(1, hwnd_);
  main_.SelectTab(0, L"");
  host.Take();

  main_.OnPluginEvent(1, 3);  // installed
  main_.OnPluginEvent(0, 7);
  main_.OnPluginEvent(1, 0);
  EXPECT_TRUE(queued.empty());
  EXPECT_EQ(main_.CurrentTabId(), 0);
  main_.OnPluginEvent(1, 7);
  EXPECT_EQ(queued, std::vector<int>{7});
  EXPECT_EQ(main_.CurrentTabId(), 1);
  auto sent = host.Take();
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent.front(), (ChannelMessage{IPC_CMD_NAVIGATE, WideToUtf8(GetLoadingPageUrl())}));

  main_.ReloadTabsForPlugin(8);
  EXPECT_TRUE(host.Take().empty());
  main_.OnPluginEvent(1, 7);  // asked twice, reloaded once
  host.Take();
  main_.ReloadTabsForPlugin(7);
  EXPECT_EQ(host.Take(), (std::vector<ChannelMessage>{{IPC_CMD_NAVIGATE, WideToUtf8(WithToken(Url(L"/play?gameid=5")))}}));
}

// The repair's replies: an installed plug-in reloads the tab that waits for it; a missing
// one is queued again only while its repair goes on (its installer's download ended), so a
// repair that failed does not go round for ever.
TEST_F(TabsWindowTest, PluginRepliesReloadOrQueueAgainOnlyWhileTheRepairGoesOn) {
  bool installed = false;
  std::vector<int> queued;
  main_.SetPluginRepair([&](int) { return installed; }, [&](int plugin) { queued.push_back(plugin); });
  ChannelReader host(1);
  main_.OpenTab("Game", Url(L"/play?gameid=5"), kTabKindGame, true);
  Hello(1, hwnd_);
  main_.OnPluginEvent(1, 7);
  host.Take();
  struct Row {
    const char* name;
    WPARAM stage;
    LPARAM plugin;
    bool installed;
    size_t queued;
    bool reloaded;
  } rows[] = {
      {"download ended, still missing: queued again", kRepairReplyDownloadEnded, 7, false, 1, false},
      {"repair ended, still missing: waits for a new request", kRepairReplyEnded, 7, false, 0, false},
      {"a plug-in that no tab waits for", kRepairReplyDownloadEnded, 8, false, 0, false},
      {"installed: the waiting tab reloads", kRepairReplyEnded, 7, true, 0, true},
  };
  for (const Row& row : rows) {
    installed = row.installed;
    queued.clear();
    ::PostMessageW(hwnd_, WM_PLUGIN_REPAIRED, row.stage, row.plugin);
    Pump();
    EXPECT_EQ(queued.size(), row.queued) << row.name;
    const std::vector<ChannelMessage> reload{{IPC_CMD_NAVIGATE, WideToUtf8(WithToken(Url(L"/play?gameid=5")))}};
    EXPECT_EQ(host.Take() == reload, row.reloaded) << row.name;
  }
}

TEST_F(TabsWindowTest, HomePagesToolStylesAndHighlight) {
  ludorax::testing::ScriptedBrowserControl* view = controls_.created[0].Get();
  ludorax::testing::ScriptedBrowserControl* home = controls_.created[1].Get();
  ASSERT_TRUE(main_.LoadHomePagesOnce());
  EXPECT_EQ(view->navigations.back().url, Url(L"/portal/home"));
  EXPECT_EQ(home->navigations.back().url, Url(L"/portal/tab"));
  EXPECT_FALSE(main_.LoadHomePagesOnce());
  home->CompleteNavigation();
  view->CompleteNavigation();
  Pump();

  main_.SetToolStyle(kToolStyleTool, false);
  EXPECT_EQ(home->navigations.back().url, Url(L"/portal/tool"));
  EXPECT_EQ(Attribute(hwnd_, "#allgame1", "class"), L"all-game cur");
  home->CompleteNavigation();
  Pump();
  const size_t navigations = home->navigations.size();

  // A game tab hides the home views; back on the home tab they show its remembered style
  // again without loading it anew.
  main_.OpenTab("Game", Url(L"/play?gameid=5"), kTabKindGame, true);
  EXPECT_FALSE(Shown(main_.FindTab(0)->browser->GetHwnd()));
  main_.HighlightHome();
  EXPECT_EQ(Attribute(hwnd_, "#allgame", "class"), L"all-game cur");
  EXPECT_EQ(Attribute(hwnd_, "#homepage", "class"), L"home-page");
  main_.SelectTab(0, L"");
  EXPECT_TRUE(Shown(main_.FindTab(0)->browser->GetHwnd()));
  EXPECT_EQ(home->navigations.size(), navigations);
  main_.HighlightHome();
  EXPECT_EQ(Attribute(hwnd_, "#homepage1", "class"), L"home-page");

  main_.SetToolStyle(kToolStyleNoPage, false);
  EXPECT_FALSE(Shown(main_.FindTab(0)->browser->GetHwnd()));
  main_.SetToolStyle(kToolStyleHome, false);
  EXPECT_EQ(home->navigations.back().url, Url(L"/portal/tab"));
  home->CompleteNavigation();  // shown once loaded
  Pump();
  EXPECT_TRUE(Shown(main_.FindTab(0)->browser->GetHwnd()));
}

TEST_F(TabsWindowTest, HomeViewsComeBackBeforeAnyToolStyleWasChosen) {
  ludorax::testing::ScriptedBrowserControl* home = controls_.created[1].Get();
  main_.LoadHomePagesOnce();
  home->CompleteNavigation();
  Pump();
  const size_t navigations = home->navigations.size();
  main_.OpenTab("Game", Url(L"/play?gameid=5"), kTabKindGame, true);
  EXPECT_FALSE(Shown(main_.FindTab(0)->browser->GetHwnd()));
  main_.SelectTab(0, L"");
  EXPECT_TRUE(Shown(main_.FindTab(0)->browser->GetHwnd()));
  EXPECT_EQ(home->navigations.size(), navigations);
}

TEST_F(TabsWindowTest, LoginChangeOpensTheStartGameOrTheRememberedGames) {
  CBoxApp* app = CBoxApp::Instance();
  ASSERT_TRUE(app->ParseCommandLine(L"gid=41&sid=2"));
  main_.OnLoginChanged(false);
  ASSERT_EQ(main_.Tabs().size(), 2u);
  EXPECT_EQ(main_.FindTab(1)->gameId, 41);
  EXPECT_EQ(main_.FindTab(1)->serverId, 2);
  EXPECT_EQ(main_.CurrentTabId(), 1);
  EXPECT_TRUE(app->GetStartUrl().empty());

  CSetupConf* settings = CSetupConf::GetInstance();
  const std::wstring autoGame = settings->GetValue(kSetupAutoGame);
  settings->SetValue(kSetupAutoGame, L"1");
  UserStore::Instance().GameUrls() = {Url(L"/play?gameid=8"), Url(L"/play?gameid=9")};
  main_.OnLoginChanged(true);  // a new login closes the tabs first
  settings->SetValue(kSetupAutoGame, autoGame.c_str());
  ASSERT_EQ(main_.Tabs().size(), 3u);
  EXPECT_EQ(main_.Tabs()[1].gameId, 8);
  EXPECT_EQ(main_.Tabs()[2].gameId, 9);
  EXPECT_EQ(main_.Tabs()[2].url, WithToken(Url(L"/play?gameid=9")));
  EXPECT_EQ(Class(main_.Tabs()[1].tabId), L"nocur");
  EXPECT_EQ(main_.CurrentTabId(), main_.Tabs()[2].tabId);
  EXPECT_TRUE(UserStore::Instance().GameUrls().empty());
}

TEST_F(TabsWindowTest, AddTabOpensTheFirstTabPage) {
  EXPECT_EQ(main_.AddTab(), 0);
  ASSERT_EQ(main_.Tabs().size(), 2u);
  EXPECT_EQ(main_.Tabs()[1].url, WithToken(Url(L"/portal/tab")));
  EXPECT_EQ(main_.CurrentTabId(), 1);
  EXPECT_EQ(Text(hwnd_, "#tabid1 > span.game-name"), L"Zefo\x6E38\x620F");
}

// The window as the program makes it: the home views wait for a timer of the loop (which
// never runs here), so whatever needs them before it must create them first, the home tab
// before any other. A login's result may well come first.
class HomeViewsLaterWindow : public TabsTestWindow {
 public:
  void OnCreate() override {
    LoadPage(kMainPageName);
    CSyncMgr::GetInstance()->Init(Handle());
  }
};

TEST_F(TabsWindowTest, WhatComesBeforeTheHomeViewsCreatesThemFirst) {
  struct Row {
    const char* name;
    const wchar_t* commandLine;
    void (*first)(window&);
    std::vector<std::wstring> tabUrls;  // after the home tab's
    bool homePagesLoaded;
  };
  const Row rows[] = {
      {"a login's result", L"", [](window& w) { ::SendMessageW(w.Handle(), WM_LOGIN_CHANGED, 0, 0); }, {}, true},
      {"a login that opens the start game", L"gid=41&sid=2",
       [](window& w) { ::SendMessageW(w.Handle(), WM_LOGIN_CHANGED, 0, 0); }, {WithToken(Url(L"/game/start?gameid=41&serverid=2"))},
       false},
      {"a tab added by the page", L"", [](window& w) { w.AddTab(); }, {WithToken(Url(L"/portal/tab"))}, false},
  };
  ::DestroyWindow(hwnd_);
  CSyncMgr::Destroy();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ASSERT_TRUE(CBoxApp::Instance()->ParseCommandLine(row.commandLine));
    const size_t controlsBefore = controls_.created.size();
    auto later = std::make_unique<HomeViewsLaterWindow>();
    later->SetHostStarter([this](const HostCommand& command) -> std::optional<StartedHost> {
      starts_.push_back(command);
      StartedHost host;
      host.process.Reset(::OpenProcess(SYNCHRONIZE, FALSE, ::GetCurrentProcessId()));
      host.processId = hostProcessId_;
      return host;
    });
    ASSERT_EQ(later->Create(0, 0, kWindowWidth, kWindowHeight, L"tabs under test"), 1);
    ASSERT_TRUE(later->Tabs().empty());
    row.first(*later);

    ASSERT_EQ(controls_.created.size(), controlsBefore + 2);  // the home view, then the home tab
    const std::vector<TabRecord>& tabs = later->Tabs();
    ASSERT_EQ(tabs.size(), row.tabUrls.size() + 1);
    EXPECT_EQ(tabs[0].tabId, 0);
    EXPECT_TRUE(tabs[0].browser);
    for (size_t i = 0; i < row.tabUrls.size(); ++i) EXPECT_EQ(tabs[i + 1].url, row.tabUrls[i]);
    const auto& view = controls_.created[controlsBefore]->navigations;
    EXPECT_EQ(!view.empty() && view.back().url == Url(L"/portal/home"), row.homePagesLoaded);
    CBoxApp::Instance()->ClearStartUrl();
    ::DestroyWindow(later->Handle());
    CSyncMgr::Destroy();
  }
}

}  // namespace
}  // namespace ludorax::tabs_test
