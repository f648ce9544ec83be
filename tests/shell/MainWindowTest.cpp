// The main window's frame in this process, in a folder of its own as the program sits in
// its folder: the engine and the main page beside it, and a config.xml that points every
// request at the test's local server. Page functions and private messages are driven from
// outside, and what the window did is read back from its page, its window state, the
// messages it posted and the requests the server saw.
#include "tests/shell/MainWindowFixture.h"

#include <optional>

#include "tests/fixtures/MainPagePicture.h"
#include "tests/fixtures/ScreenPixels.h"

namespace ludorax {
namespace {

// The portal of these tests: every request goes to the local server.
const auto* const g_portal = ::testing::AddGlobalTestEnvironment(new testing::TestPortal(
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<config>\n"
    "<setting name=\"PORTAL_DOMAIN\">127.0.0.1</setting>\n"
    "<url id=\"10\">{portal}/api/plugins?type=%d</url>\n"
    "<url id=\"12\">{portal}/stat/event?channel=%s&amp;ver=%s&amp;pcid=%s&amp;time=%d&amp;event=%s&amp;value=%s</url>\n"
    "<url id=\"13\">{portal}/api/guest</url>\n"
    "<url id=\"14\">{portal}/api/ads/bottom</url>\n"
    "<url id=\"20\">{portal}/api/bind/status?x=1</url>\n"
    "<url id=\"25\">{portal}/api/ads/schedule</url>\n"
    "<url id=\"26\">{portal}/api/ads/content?uid=%I64d&amp;num=%d</url>\n"
    "<url id=\"15\">{portal}/stat/click?action=%s&amp;channel=%s&amp;ver=%s&amp;pcid=%s&amp;code=%s</url>\n"
    "<url id=\"23\">{portal}/portal/star-host</url>\n"
    "<url id=\"103\">{portal}/portal/package?gameid=%d</url>\n"
    "<url id=\"105\">{portal}/portal/messages</url>\n"
    "<url id=\"107\">{portal}/portal/package</url>\n"
    "<url id=\"108\">{portal}/portal/account?gameid=%d&amp;serverid=%d</url>\n"
    "<url id=\"109\">{portal}/portal/service</url>\n"
    "<url id=\"110\">{portal}/portal/recharge?gameid=%d&amp;serverid=%d</url>\n"
    "<url id=\"111\">{portal}/api/shortcut?old=1</url>\n"
    "<url id=\"112\">{portal}/api/update?ver=%s&amp;t=%I64d</url>\n"
    "<url id=\"113\">{portal}/</url>\n"
    "<url id=\"120\">{portal}/portal/faq</url>\n"
    "<url id=\"123\">{portal}/portal/user</url>\n"
    "<size id=\"9\">640,480</size>\n"
    "<size id=\"15\">600,400</size>\n"
    "<string id=\"35\">Recharge</string>\n"
    "<string id=\"36\">Packages</string>\n"
    "<string id=\"37\">Service</string>\n"
    "<string id=\"38\">Star host</string>\n"
    "<url id=\"114\">{portal}/api/session/end</url>\n"
    "<size id=\"100\">900,600</size>\n"
    "<size id=\"111\">300,200</size>\n"
    "<string id=\"34\">Guest</string>\n"
    "<string id=\"100\">Ludorax frame test</string>\n"
    "</config>\n",
    {"/stat/event", "/stat/click", "/api/session/end"}));

TEST_F(MainWindowTest, PageFunctionsAnswerOnlyTheirExactNameAndArgumentCount) {
  struct Row {
    const char* name;
    std::vector<std::wstring> arguments;
    bool handled;
    int answer;
  } rows[] = {
      {"addtab", {}, true, 0},
      {"closetab", {L"tabid0"}, true, 0},
      {"selecttab", {L"tabid0"}, true, 0},
      {"movetab", {L"1"}, true, 0},
      {"showSetup", {}, true, 0},
      {"showPlugin", {}, true, 0},
      {"clickTool", {L"no-such-button"}, true, 0},
      {"popmenu", {L"", L"10,10,100,100"}, true, 0},  // no page: no menu
      {"showLogin", {}, true, 1},                     // nobody logged in: the login is asked for
      {"min", {L"1"}, false, -1},
      {"max", {L"1"}, false, -1},
      {"closetab", {}, false, -1},
      {"popmenu", {L"menu.html"}, false, -1},
      {"clickTool", {}, false, -1},
      {"debug", {L"x"}, false, -1},
      {"AddTab", {}, false, -1},
  };
  for (const Row& row : rows) {
    int answer = 0;
    EXPECT_EQ(row.handled, Call(row.name, row.arguments, &answer)) << row.name << "/" << row.arguments.size();
    EXPECT_EQ(row.answer, answer) << row.name << "/" << row.arguments.size();
  }
  EXPECT_EQ(kActionLoginRequest, GetLastActionCode());
  MSG msg;
  EXPECT_TRUE(::PeekMessageW(&msg, hwnd_, WM_SHOW_LOGIN, WM_SHOW_LOGIN, PM_REMOVE));
  EXPECT_TRUE(::IsWindowVisible(hwnd_));  // the one-argument "min" did nothing
}

TEST_F(MainWindowTest, MaxFillsTheWorkAreaAndReturnsToTheRectangleFromBeforeIt) {
  ASSERT_TRUE(::SetWindowPos(hwnd_, nullptr, 40, 30, 800, 500, SWP_NOZORDER));
  PumpFor(50);
  const RECT before = WindowRectOf(hwnd_);
  int answer = -1;
  ASSERT_TRUE(Call("max", {}, &answer));
  EXPECT_TRUE(main_->IsMaximised());
  EXPECT_EQ(L"middle", PageAttribute(hwnd_, "#btn_max", "class"));
  MONITORINFO monitor{};
  monitor.cbSize = sizeof(monitor);
  ::GetMonitorInfoW(::MonitorFromWindow(hwnd_, MONITOR_DEFAULTTONEAREST), &monitor);
  EXPECT_TRUE(SameRect(monitor.rcWork, WindowRectOf(hwnd_)));
  // A resize while maximised is not the normal rectangle.
  ::SetWindowPos(hwnd_, nullptr, 0, 0, 700, 450, SWP_NOZORDER);
  ASSERT_TRUE(Call("max", {}, &answer));
  EXPECT_FALSE(main_->IsMaximised());
  EXPECT_EQ(L"max", PageAttribute(hwnd_, "#btn_max", "class"));
  EXPECT_TRUE(SameRect(before, WindowRectOf(hwnd_)));
}

TEST_F(MainWindowTest, DoubleClickInTheTitleAreaTogglesMaximise) {
  struct Row {
    int y;
    bool toggles;
  } rows[] = {{44, true}, {45, false}};
  for (const Row& row : rows) {
    const bool before = main_->IsMaximised();
    EXPECT_EQ(1, ::SendMessageW(hwnd_, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(kWidth / 2, row.y))) << row.y;
    EXPECT_EQ(row.toggles, main_->IsMaximised() != before) << row.y;
  }
}

TEST_F(MainWindowTest, MinAndCloseMainLeaveTheProgramRunning) {
  int answer = -1;
  ASSERT_TRUE(Call("min", {}, &answer));
  EXPECT_TRUE(::IsIconic(hwnd_));
  EXPECT_FALSE(main_->IsShown());
  ::SendMessageW(hwnd_, WM_SHOW_MAIN, 0, 1);
  EXPECT_TRUE(main_->IsShown());
  EXPECT_FALSE(::IsIconic(hwnd_));
  // The shipped setting sends the window to the notification area instead of quitting.
  ASSERT_EQ(L"1", CSetupConf::GetInstance()->GetValue(kSetupQuitMini));
  ASSERT_TRUE(Call("closemain", {}, &answer));
  PumpFor(50);
  EXPECT_TRUE(::IsWindow(hwnd_));
  EXPECT_FALSE(::IsWindowVisible(hwnd_));
  EXPECT_FALSE(main_->IsShown());
}

TEST_F(MainWindowTest, HotKeysHideTheWindowAndSwitchTheSound) {
  // The default keys: boss Ctrl+R, silent F6, capture Ctrl+Alt+C.
  ::SendMessageW(hwnd_, WM_HOTKEY, 0, MAKELPARAM(MOD_CONTROL, 'R'));
  EXPECT_FALSE(::IsWindowVisible(hwnd_));
  ::SendMessageW(hwnd_, WM_HOTKEY, 0, MAKELPARAM(MOD_CONTROL, 'R'));
  EXPECT_TRUE(::IsWindowVisible(hwnd_));

  ::SendMessageW(hwnd_, WM_HOTKEY, 0, MAKELPARAM(0, VK_F6));
  EXPECT_TRUE(window::IsAllMuted());
  EXPECT_EQ(L"sound-off", PageAttribute(hwnd_, "#sound", "class"));
  ::SendMessageW(hwnd_, WM_HOTKEY, 0, MAKELPARAM(0, VK_F6));
  EXPECT_FALSE(window::IsAllMuted());
  EXPECT_EQ(L"sound-on", PageAttribute(hwnd_, "#sound", "class"));

  ::SendMessageW(hwnd_, WM_HOTKEY, 0, MAKELPARAM(MOD_SHIFT, 'Q'));  // no such key
  EXPECT_TRUE(::IsWindowVisible(hwnd_));
  EXPECT_FALSE(window::IsAllMuted());
}

TEST_F(MainWindowTest, CaptureHotKeyRunsOneCaptureAndShowsTheWindowAfterwards) {
  ::SendMessageW(hwnd_, WM_HOTKEY, 0, MAKELPARAM(MOD_CONTROL, 'R'));  // hidden, as by the boss key
  ASSERT_FALSE(main_->IsShown());
  // The capture's loop runs inside the hotkey's handling: a helper thread presses the key
  // again meanwhile, counts the overlays and ends the capture with Esc.
  std::atomic<int> overlays{-1};
  std::thread user([&] {
    HWND overlay = nullptr;
    for (DWORD start = ::GetTickCount(); !overlay && ::GetTickCount() - start < 20000; ::Sleep(20))
      overlay = ::FindWindowW(L"DUI_SCREEN_CAPTURE_CLASSNAME", nullptr);
    if (!overlay) return;
    ::PostMessageW(hwnd_, WM_HOTKEY, 0, MAKELPARAM(MOD_CONTROL | MOD_ALT, 'C'));
    ::Sleep(500);
    int count = 0;
    for (HWND found = nullptr; (found = ::FindWindowExW(nullptr, found, L"DUI_SCREEN_CAPTURE_CLASSNAME", nullptr));)
      ++count;
    overlays = count;
    ::PostMessageW(overlay, WM_CHAR, VK_ESCAPE, 0);
  });
  ::SendMessageW(hwnd_, WM_HOTKEY, 0, MAKELPARAM(MOD_CONTROL | MOD_ALT, 'C'));
  user.join();
  EXPECT_EQ(overlays, 1) << "the second press is ignored while the capture runs";
  EXPECT_TRUE(main_->IsShown());
  EXPECT_TRUE(::IsWindowVisible(hwnd_));
  EXPECT_FALSE(::IsWindow(::FindWindowW(L"DUI_SCREEN_CAPTURE_CLASSNAME", nullptr)));
}

TEST_F(MainWindowTest, PrivateMessagesActOnlyOnPointersThisProcessPosted) {
  CSetupConf* settings = CSetupConf::GetInstance();
  const std::wstring package = GetModulePath(1);  // a file that exists
  // Not posted by this process: the same text at an address of its own.
  std::wstring foreign = package;
  ::SendMessageW(hwnd_, WM_UPDATE_DOWNLOADED, 0, reinterpret_cast<LPARAM>(foreign.data()));
  ::SendMessageW(hwnd_, WM_SYNC_RECV, 0, reinterpret_cast<LPARAM>("0,0"));
  ::SendMessageW(hwnd_, WM_BROWSER_EVENT, reinterpret_cast<WPARAM>(foreign.data()), 0);
  EXPECT_EQ(L"", settings->GetValue(kSetupUpdate));

  auto missing = std::make_unique<wchar_t[]>(64);
  std::wcscpy(missing.get(), L"Z:\\no\\such\\package.exe");
  ASSERT_TRUE(PostPayload(hwnd_, WM_UPDATE_DOWNLOADED, 0, std::move(missing)));
  PumpFor(50);
  EXPECT_EQ(L"", settings->GetValue(kSetupUpdate));
  // A package this process posted is kept when its bytes match its name (UpdateCheckTest).
}

TEST_F(MainWindowTest, TheLoginRequestWaitsWhileALoginIsGoing) {
  main_->SendToTray();
  auto tip = [] {
    auto text = std::make_unique<char[]>(8);
    std::strcpy(text.get(), "expired");
    return text;
  };
  Session().SetBusy(true);
  ASSERT_TRUE(PostPayload(hwnd_, WM_SHOW_LOGIN, 0, tip()));
  PumpFor(50);
  EXPECT_FALSE(::IsWindowVisible(hwnd_));
  Session().SetBusy(false);
  ASSERT_TRUE(PostPayload(hwnd_, WM_SHOW_LOGIN, 0, tip()));
  PumpFor(50);
  EXPECT_TRUE(::IsWindowVisible(hwnd_));
  EXPECT_TRUE(main_->IsShown());
}

TEST_F(MainWindowTest, LogoutForgetsThePasswordOrOpensTheLoginWindow) {
  struct Row {
    WPARAM wParam;
    bool asksForLogin;
    uint8_t remembered;
  } rows[] = {{1, false, 0}, {0, true, 1}};
  for (const Row& row : rows) {
    LogIn();
    Session().SaveAccount();
    PumpFor(50);
    ::SendMessageW(hwnd_, WM_LOGOUT, row.wParam, 0);
    EXPECT_FALSE(Session().IsLoggedIn());
    MSG msg{};
    EXPECT_EQ(row.asksForLogin, ::PeekMessageW(&msg, hwnd_, WM_SHOW_LOGIN, WM_SHOW_LOGIN, PM_REMOVE) != FALSE)
        << row.wParam;
    if (row.asksForLogin) {
      EXPECT_EQ(1u, msg.wParam);
    }
    const SavedAccount* account = SavedTestAccount();
    ASSERT_NE(nullptr, account);
    EXPECT_EQ(row.remembered, account->remember) << row.wParam;
    EXPECT_EQ(row.remembered, account->autoLogin) << row.wParam;
  }
}

TEST_F(MainWindowTest, ALoginAsksForTheBindStateAndAdsAndPassesOnThePendingLink) {
  CannedReply bind;
  bind.body = R"({"code":0,"data":{"content":"bind your account","bind_status":"1"}})";
  Server().SetReply("/api/bind/status", bind);
  CannedReply schedule;
  schedule.body = R"({"code":1,"data":[]})";
  Server().SetReply("/api/ads/schedule", schedule);
  const std::pair<std::wstring, std::wstring> link{L"_gogame", L"http://127.0.0.1/game?gameid=3"};
  CBoxApp::Instance()->SetPendingLink(&link);

  LogIn();
  const auto seen = PumpRecording(
      hwnd_, [](const std::vector<UINT>& ids) { return Contains(ids, WM_SHOW_BIND_NOTICE); }, 10000);
  EXPECT_TRUE(Contains(seen, WM_LOGIN_CHANGED));
  EXPECT_TRUE(Contains(seen, WM_BROWSER_EVENT));  // the pending link, as page command
  EXPECT_TRUE(Contains(seen, WM_SHOW_BIND_NOTICE));  // bind status 1 of a user who is not bound
  EXPECT_TRUE(CBoxApp::Instance()->PendingLink().first.empty());
  EXPECT_EQ(0, Session().Current().bound);

  ASSERT_TRUE(PumpUntil([] { return !Server().RequestsFor("/api/ads/schedule").empty(); }, 10000));
  const auto binds = Server().RequestsFor("/api/bind/status");
  ASSERT_EQ(1u, binds.size());
  EXPECT_EQ("x=1&zftoken=TK", binds[0].query);
}

TEST_F(MainWindowTest, TheUserDisplayShowsTheChangedUser) {
  CannedReply bound;
  bound.body = R"({"code":1})";
  Server().SetReply("/api/bind/status", bound);
  LogIn(",\"vip\":2,\"message\":3,\"credit\":-5");
  // The login's bind-state request finds the user bound.
  ASSERT_TRUE(PumpUntil([] { return !Server().RequestsFor("/api/ads/schedule").empty(); }, 10000));
  PumpFor(100);
  ASSERT_EQ(1, Session().Current().bound);
  ::SendMessageW(hwnd_, WM_USER_CHANGED, 0, 0);
  EXPECT_EQ(L"../head-ico.png", PageAttribute(hwnd_, "#userhead", "src"));
  EXPECT_EQ(Utf8ToWide(kUserName), PageValue(hwnd_, "#username"));
  EXPECT_EQ(L"0", PageValue(hwnd_, "#usercoin"));
  EXPECT_EQ(L"vip-box", PageAttribute(hwnd_, "#uservip", "class"));
  EXPECT_EQ(L"3", PageText(hwnd_, "#m-num"));
  ASSERT_NE(nullptr, SavedTestAccount());  // the changed user is saved

  Session().Logout();
  main_->UpdateUserUi(false);
  EXPECT_EQ(L"Guest", PageValue(hwnd_, "#username"));
  EXPECT_EQ(L"vip-box-no", PageAttribute(hwnd_, "#uservip", "class"));
  EXPECT_EQ(L"", PageText(hwnd_, "#m-num"));
}

TEST_F(MainWindowTest, AUserInfoReplyShowsInTheUserDisplay) {
  CannedReply bound;
  bound.body = R"({"code":1})";
  Server().SetReply("/api/bind/status", bound);
  LogIn(",\"vip\":0,\"message\":0,\"credit\":1");
  ASSERT_TRUE(PumpUntil([] { return !Server().RequestsFor("/api/ads/schedule").empty(); }, 10000));
  PumpFor(100);
  CannedReply info;
  info.body = R"({"code":1,"data":{"user_id":"4242","username":"Alice Two","vip":3,"message":12,"credit":99}})";
  Server().SetReply("/api/user/info", info);
  const std::string url = Server().BaseUrl() + "/api/user/info";
  HttpRequestMgr::GetInstance().Post(std::make_unique<HttpParam>(kHttpGet, url.c_str(), "", hwnd_, WM_HTTP_USER_INFO));
  ASSERT_TRUE(PumpUntil([this] { return PageValue(hwnd_, "#username") == L"Alice Two"; }, 10000));
  EXPECT_EQ(L"99", PageValue(hwnd_, "#usercoin"));
  EXPECT_EQ(L"12", PageText(hwnd_, "#m-num"));
  EXPECT_EQ(L"vip-box", PageAttribute(hwnd_, "#uservip", "class"));
  EXPECT_EQ("TK", Session().GetToken());

  // The same text from another program is not read.
  const std::string forged = R"({"code":1,"data":{"user_id":"4242","username":"Mallory"}})";
  ::SendMessageW(hwnd_, WM_HTTP_USER_INFO, 1, reinterpret_cast<LPARAM>(forged.c_str()));
  EXPECT_EQ(L"Alice Two", PageValue(hwnd_, "#username"));
}

TEST_F(MainWindowTest, AClosedAccountWindowLogsAGuestInForTheGameItWasFor) {
  CannedReply guest;
  guest.body = R"({"code":1,"data":{"user_id":"4343","token":"GT","logintype":5,"timeout":"120","username":"guest4343"}})";
  Server().SetReply("/api/guest", guest);
  ::SendMessageW(hwnd_, WM_ACCOUNT_CLOSED, 0, 2);  // no game: nothing
  EXPECT_FALSE(Session().IsLoggedIn());
  EXPECT_TRUE(Server().RequestsFor("/api/guest").empty());
  // While the login worker has the session, this thread does not log in beside it.
  Session().SetBusy(true);
  ::SendMessageW(hwnd_, WM_ACCOUNT_CLOSED, 5, 2);
  Session().SetBusy(false);
  EXPECT_FALSE(Session().IsLoggedIn());
  EXPECT_EQ(0, Session().Guest().userId);
  EXPECT_TRUE(Server().RequestsFor("/api/guest").empty());

  ::SendMessageW(hwnd_, WM_ACCOUNT_CLOSED, 5, 2);
  EXPECT_TRUE(Session().IsGuest());
  EXPECT_EQ(L"guest4343", PageValue(hwnd_, "#username"));
  ::SendMessageW(hwnd_, WM_ACCOUNT_CLOSED, 5, 2);  // a guest now: no second login
  EXPECT_EQ(1u, Server().RequestsFor("/api/guest").size());
}

TEST_F(MainWindowTest, TheBindTipTimerRunsOnce) {
  ::SetTimer(hwnd_, kTimerBindTip, kTimerBindTipMs, nullptr);
  main_->OnTimer(kTimerBindTip);
  MSG msg;
  EXPECT_TRUE(::PeekMessageW(&msg, hwnd_, WM_SHOW_BIND_TIP, WM_SHOW_BIND_TIP, PM_REMOVE));
  EXPECT_FALSE(::KillTimer(hwnd_, kTimerBindTip));  // it stopped itself
}

TEST_F(MainWindowTest, TheSoundSwitchMutesTheGameHostsAndShowsTheState) {
  HostChannel host7(7);
  HostChannel host8(8);
  MainWindowTestAccess::AddHostTab(*main_, 7, 5, 1, 0);
  MainWindowTestAccess::AddHostTab(*main_, 8, 6, 1, 0);
  const std::vector<std::string> mute{"10:1"};
  const std::vector<std::string> unmute{"9:1"};

  main_->SwitchSound(0, true);
  EXPECT_EQ(mute, host7.Take());
  EXPECT_EQ(mute, host8.Take());
  EXPECT_EQ(L"sound-off", PageAttribute(hwnd_, "#sound", "class"));
  main_->SwitchSound(0, false);  // every tab is unmuted again
  EXPECT_EQ(unmute, host7.Take());
  EXPECT_EQ(unmute, host8.Take());
  EXPECT_EQ(L"sound-on", PageAttribute(hwnd_, "#sound", "class"));

  // One tab unmuted while all are muted: the others stay muted, all-muted is over.
  main_->SwitchSound(0, true);
  host7.Take();
  host8.Take();
  main_->SwitchSound(7, false);
  EXPECT_FALSE(window::IsAllMuted());
  EXPECT_EQ(unmute, host7.Take());
  EXPECT_TRUE(host8.Take().empty());
  EXPECT_FALSE(main_->FindTab(7)->muted);
  EXPECT_TRUE(main_->FindTab(8)->muted);
  main_->SwitchSound(0, false);
}

TEST_F(MainWindowTest, OnlyAGameTabGoesFullScreenAndThenNoDoubleClickMaximises) {
  if (!main_->FindTab(0)) MainWindowTestAccess::AddHostTab(*main_, 0, 0, 0, 0);  // the home tab
  MainWindowTestAccess::AddHostTab(*main_, 7, 5, 1, 0);
  const RECT framed = WindowRectOf(hwnd_);

  main_->SwitchFullScreen();  // the home tab: nothing
  EXPECT_FALSE(main_->IsFullScreen());
  EXPECT_EQ(L"", GetPageStyle(hwnd_, "#titlebar", "display"));

  MainWindowTestAccess::SetCurrentTab(*main_, 7);
  main_->SwitchFullScreen();
  EXPECT_TRUE(main_->IsFullScreen());
  EXPECT_EQ(L"none", GetPageStyle(hwnd_, "#titlebar", "display"));
  MONITORINFO monitor{};
  monitor.cbSize = sizeof(monitor);
  ::GetMonitorInfoW(::MonitorFromWindow(hwnd_, MONITOR_DEFAULTTONEAREST), &monitor);
  const RECT full = WindowRectOf(hwnd_);
  EXPECT_EQ(monitor.rcMonitor.left - 1, full.left);
  EXPECT_EQ(monitor.rcMonitor.right + 1, full.right);
  EXPECT_EQ(monitor.rcMonitor.bottom, full.bottom);
  ::SendMessageW(hwnd_, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(kWidth / 2, 10));
  EXPECT_FALSE(main_->IsMaximised());

  main_->SwitchFullScreen();  // leaving is always allowed
  EXPECT_FALSE(main_->IsFullScreen());
  EXPECT_EQ(L"block", GetPageStyle(hwnd_, "#titlebar", "display"));
  EXPECT_TRUE(SameRect(framed, WindowRectOf(hwnd_)));
}

TEST_F(MainWindowTest, PlayTimersOfferTheShortcutOnceAndAskAGuestToBind) {
  const int now = PlayClockNow();
  MainWindowTestAccess::AddHostTab(*main_, 7, 5, 2, now - 900);
  MainWindowTestAccess::AddHostTab(*main_, 8, 6, 2, now - 800);
  TabRecord& offered = *main_->FindTab(7);
  TabRecord& early = *main_->FindTab(8);
  main_->OnTimer(kTimerShortcutOffer);
  EXPECT_EQ(0, offered.playStart);  // asked once
  EXPECT_EQ(now - 800, early.playStart);

  // A guest who closed the binding window for game 6 is asked again a timeout later.
  CannedReply guest;
  guest.body = R"({"code":1,"data":{"user_id":"4343","token":"GT","logintype":5,"timeout":"120"}})";
  Server().SetReply("/api/guest", guest);
  ASSERT_TRUE(Session().GuestLogin());
  ::SendMessageW(hwnd_, WM_ACCOUNT_CLOSED, 6, 2);
  EXPECT_NEAR(Session().GuestTimeout() + 800, early.bindDelay, 2);  // the clock may tick meanwhile
  main_->OnTimer(kTimerGuestBind);
  MSG msg;
  EXPECT_FALSE(::PeekMessageW(&msg, hwnd_, WM_SHOW_GUESTREG, WM_SHOW_GUESTREG, PM_REMOVE));
  early.bindDelay = 700;
  main_->OnTimer(kTimerGuestBind);
  ASSERT_TRUE(::PeekMessageW(&msg, hwnd_, WM_SHOW_GUESTREG, WM_SHOW_GUESTREG, PM_REMOVE));
  EXPECT_EQ(6u, msg.wParam);
  EXPECT_EQ(2, msg.lParam);
}

TEST_F(MainWindowTest, TrayLeftClickShowsTheWindowAndItsMenuExitEndsTheProgram) {
  main_->SendToTray();
  ::SendMessageW(hwnd_, WM_TRAY_NOTIFY, kTrayIconId, WM_LBUTTONUP);
  PumpFor(50);
  EXPECT_TRUE(::IsWindowVisible(hwnd_));
  EXPECT_TRUE(main_->IsShown());

  TrayIcon::Instance().OnMenuCommand(kTrayExitCommand);
  EXPECT_FALSE(::IsWindow(hwnd_));
  EXPECT_EQ(kActionDestroyEnded, GetLastActionCode());
  MSG msg;
  EXPECT_TRUE(::PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

TEST_F(MainWindowTest, DestroyingTheWindowStopsEverythingInOrder) {
  ASSERT_TRUE(TrayIcon::Instance().ThreadRunning());
  Server().ClearRequests();
  ::DestroyWindow(hwnd_);
  EXPECT_EQ(kActionDestroyEnded, GetLastActionCode());
  MSG msg;
  EXPECT_TRUE(::PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_FALSE(TrayIcon::Instance().ThreadRunning());

  // The quit statistic went out at once, then the session's end was announced.
  const auto targets = RequestTargets();
  const size_t quit = IndexOf(targets, "event=quit");
  const size_t end = IndexOf(targets, "/api/session/end");
  ASSERT_LT(quit, targets.size());
  ASSERT_LT(end, targets.size());
  EXPECT_LT(quit, end);
  EXPECT_NE(std::string::npos, targets[quit].find("utime")) << targets[quit];
}

TEST_F(MainWindowTest, TheEndOfTheSessionTearsDownOnlyWhenItReallyEnds) {
  Server().ClearRequests();
  EXPECT_NE(0, ::SendMessageW(hwnd_, WM_QUERYENDSESSION, 0, 0));  // the session may end
  EXPECT_EQ(kActionEndSession, GetLastActionCode());
  ::SendMessageW(hwnd_, WM_ENDSESSION, FALSE, 0);  // it did not
  EXPECT_TRUE(Server().Requests().empty());
  EXPECT_TRUE(TrayIcon::Instance().ThreadRunning());

  ::SendMessageW(hwnd_, WM_ENDSESSION, TRUE, 0);
  EXPECT_FALSE(TrayIcon::Instance().ThreadRunning());
  EXPECT_EQ(1u, Server().RequestsFor("/api/session/end").size());
  EXPECT_LT(IndexOf(RequestTargets(), "event=quit"), Server().Requests().size());
  EXPECT_TRUE(::IsWindow(hwnd_));
  MSG msg;
  EXPECT_FALSE(::PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

// Only the first main window of the program becomes the workflows' dispatch window, so
// with several windows in turn only the handlers' view of the messages can be checked.
TEST_F(MainWindowTest, WorkflowHandlersSeeTheWindowsMessages) {
  class Seen : public CAsyncMsgHandler {
   public:
    void OnMessage(const AsyncMessage* message) noexcept override {
      if (message && message->message == WM_APP + 77) values.push_back(message->wParam * 10 + message->lParam);
    }
    std::vector<WPARAM> values;
  } seen;
  RegisterAsyncMsgHandler(&seen);
  ::SendMessageW(hwnd_, WM_APP + 77, 3, 4);
  ::PostMessageW(hwnd_, WM_APP + 77, 5, 6);
  EXPECT_TRUE(PumpUntil([&] { return seen.values.size() == 2; }, 3000));
  EXPECT_EQ(seen.values, (std::vector<WPARAM>{34, 56}));
}

TEST_F(MainWindowTest, TheClickToolForwarderNeedsTheMainWindow) {
  EngineValue argument;
  SciterEngine().ValueInit(&argument);
  SciterEngine().ValueStringDataSet(&argument, L"no-such-button", 14, 0);
  EXPECT_TRUE(window::ClickToolForwarder(argument));
  main_.reset();
  EXPECT_FALSE(window::ClickToolForwarder(argument));
  SciterEngine().ValueClear(&argument);
}

// What a symbol button draws inside its background.
struct DrawnSymbol {
  testing::PixelBox button;  // its background
  testing::PixelBox ink;     // what is drawn on it
  int inkPixels = 0;
  // The ink is the outline of a rectangle around nothing: the box that a font draws for a
  // character it has no glyph for.
  bool emptyBox = false;
};

// The button gets a background colour that the page has nowhere else, so that its box can
// be found in the window's picture.
DrawnSymbol DrawnSymbolOf(HWND window, const char* selector) {
  constexpr COLORREF kMarker = RGB(0xff, 0x00, 0xff);
  // Above the windows that other test programs show on the same display.
  ::SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  RECT client{};
  ::GetClientRect(window, &client);
  ::MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
  DrawnSymbol symbol;
  std::optional<testing::ScreenPixels> drawn;
  auto readMarkedBox = [&] {
    ::RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    drawn.emplace(client);
    symbol.button = {};
    for (int y = 0; y < drawn->Height(); ++y)
      for (int x = 0; x < drawn->Width(); ++x)
        if (drawn->Pixel(x, y) == kMarker) symbol.button.Add(x, y);
  };
  // The screen shows a window's painting some time after it is done, so a picture read at
  // once may still show the button marked before, with its symbol. Only once no marker is
  // on the screen is the next one seen the button's own. A busy machine may take a while.
  const bool unmarked = PumpUntil(
      [&] {
        readMarkedBox();
        return symbol.button.empty;
      },
      5000);
  if (unmarked) {
    SetPageStyle(window, selector, "background-color", L"#ff00ff");
    PumpUntil(
        [&] {
          readMarkedBox();
          return !symbol.button.empty;
        },
        5000);
    SetPageStyle(window, selector, "background-color", L"");
  } else {
    symbol.button = {};  // whatever is marked there is not this button
  }
  ::SetWindowPos(window, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  if (symbol.button.empty) return symbol;
  const testing::ScreenPixels& shot = *drawn;
  // Ink is what differs clearly from the background (its smoothed edges blend into it).
  auto isInk = [&](int x, int y) {
    const COLORREF c = shot.Pixel(x, y);
    return std::abs(GetRValue(c) - 0xff) + std::abs(GetGValue(c) - 0x00) + std::abs(GetBValue(c) - 0xff) > 160;
  };
  // Not the outermost pixels: outside rounded corners the background beneath shows.
  for (int y = symbol.button.top + 2; y < symbol.button.bottom - 2; ++y)
    for (int x = symbol.button.left + 2; x < symbol.button.right - 2; ++x)
      if (isInk(x, y)) {
        symbol.ink.Add(x, y);
        ++symbol.inkPixels;
      }
  const testing::PixelBox& ink = symbol.ink;
  if (ink.empty || ink.right - ink.left < 4 || ink.bottom - ink.top < 4) return symbol;
  int edge = 0, edgeInk = 0, inside = 0, insideInk = 0;
  for (int y = ink.top; y < ink.bottom; ++y)
    for (int x = ink.left; x < ink.right; ++x) {
      const bool onEdge = x == ink.left || x == ink.right - 1 || y == ink.top || y == ink.bottom - 1;
      const bool deepInside = x > ink.left + 1 && x < ink.right - 2 && y > ink.top + 1 && y < ink.bottom - 2;
      if (onEdge) {
        ++edge;
        edgeInk += isInk(x, y) ? 1 : 0;
      } else if (deepInside) {
        ++inside;
        insideInk += isInk(x, y) ? 1 : 0;
      }
    }
  symbol.emptyBox = edgeInk * 10 >= edge * 8 && insideInk * 10 <= inside;
  return symbol;
}

// Every symbol of the title bar's and the toolbar's buttons is drawn by the fonts or the
// pictures that ship, not as the empty box of a character the font lacks.
TEST_F(MainWindowTest, SymbolButtonsDrawTheirSymbolNotAnEmptyBox) {
  // The check can fail: a character that no font of the prefix has.
  const std::wstring setupSymbol = PageText(hwnd_, "#setup");
  ASSERT_TRUE(SetPageText(hwnd_, "#setup", L"\x23F0"));
  EXPECT_TRUE(DrawnSymbolOf(hwnd_, "#setup").emptyBox);
  ASSERT_TRUE(SetPageText(hwnd_, "#setup", setupSymbol));

  // The game tab's row of the toolbar in place of the home tab's.
  ASSERT_TRUE(SetPageStyle(hwnd_, "#features1", "display", L"none"));
  ASSERT_TRUE(SetPageStyle(hwnd_, "#features", "display", L"block"));
  for (const char* button : {"#mainmenu", "#setup", "#btn_min", "#btn_close", "#btn_back", "#btn_forward", "#refresh",
                             "#usermenu", "#clock", "#msg-ico"}) {
    const DrawnSymbol symbol = DrawnSymbolOf(hwnd_, button);
    ASSERT_FALSE(symbol.button.empty) << button << " is not in view";
    EXPECT_GE(symbol.inkPixels, 3) << button << " draws nothing";
    EXPECT_FALSE(symbol.emptyBox) << button << " draws an empty box";
  }
}

}  // namespace
}  // namespace ludorax
