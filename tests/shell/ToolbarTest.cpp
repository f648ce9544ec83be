// The main window's toolbar dispatcher: each command as the page or a menu sends it, with
// who is logged in and which tab is current, read back from the last-action code, the click
// statistics the local server saw, what the window posted, the pop-ups it ran (stand-ins),
// what the game hosts' channels got, the tabs it opened and the page.
#include "tests/shell/MainWindowFixture.h"

#include <functional>
#include <optional>

#include "accounts/ReminderRules.h"
#include "shared/BoxStat.h"
#include "shared/BoxStatConstants.h"
#include "shell/HostLauncher.h"
#include "shell/ToolbarCommands.h"
#include "shell/WebLinkOpener.h"

namespace ludorax {
namespace {

// Statistics go out in order on one worker: a marker click sent after the command arrives
// after every click of the command.
constexpr int kMarkerClick = 58;
// The web-link recorder sends this one when the link opens, so the order shows.
constexpr int kLinkOpenedClick = 57;
constexpr int kCodeUnchanged = 1;

std::vector<std::wstring>& OpenedLinks() {
  static std::vector<std::wstring> links;
  return links;
}
int g_captures = 0;

void RecordLink(const std::wstring& url) {
  OpenedLinks().push_back(url);
  CBoxStat::GetInstance().PostClick(kLinkOpenedClick, 0, nullptr);
}
void RecordCapture() { ++g_captures; }

std::string ClickCode(int index) { return WideToUtf8(kBoxStatClickCodes[index]); }


enum class Who { kNobody, kUser, kUnboundUser, kGuest };

constexpr int kPassedReminderGame = 1;
constexpr int kLaterReminderGame = 2;

// Today's weekly reminder of a minute ago and a one-time reminder in an hour.
std::map<int, ServerReminder> PassedAndLaterReminders() {
  const ReminderClock& clock = SystemClock();
  const int64_t now = clock.Now();
  ServerReminder passed;
  passed.gameId = kPassedReminderGame;
  passed.type = std::to_string(TodayBox(clock.ToLocal(now).weekday)) + ",";
  passed.alarmTime = now - 60 - LocalMidnightOf(clock, now);
  ServerReminder later;
  later.gameId = kLaterReminderGame;
  later.type = "0,";
  later.alarmTime = now + 3600;
  return {{1, passed}, {2, later}};
}

// The tabs of every case: a game host (tab 7, game 5 on server 1) and a web page host (tab 8).
constexpr int kGameTab = 7;
constexpr int kWebTab = 8;

class ToolbarTest : public MainWindowTest {
 protected:
  static void SetUpTestSuite() {
    MainWindowTest::SetUpTestSuite();
    CBoxStat::GetInstance().Start();  // the program starts it with its services
    // Clicks that the program's earlier tests posted go out now; the cases count every
    // click after their own, so they begin once a marker posted behind those has arrived.
    CBoxStat::GetInstance().PostClick(kMarkerClick, 0, nullptr);
    const std::string marker = ClickCode(kMarkerClick);
    EXPECT_TRUE(PumpUntil(
        [&marker] {
          const auto codes = testing::ClickCodesSeen();
          return std::find(codes.begin(), codes.end(), marker) != codes.end();
        },
        10000));
  }
  void SetUp() override {
    MainWindowTest::SetUp();
    previousLauncher_ = SetWebLinkLauncher(RecordLink);
    previousCapture_ = SetScreenCaptureRunner(RecordCapture);
    main_->SetHostStarter([](const HostCommand&) -> std::optional<StartedHost> { return std::nullopt; });
    CannedReply guest;
    guest.body = R"({"code":1,"data":{"user_id":"4343","token":"GT","logintype":5,"timeout":"120"}})";
    Server().SetReply("/api/guest", guest);
  }
  void TearDown() override {
    SetWebLinkLauncher(previousLauncher_);
    SetScreenCaptureRunner(previousCapture_);
    MainWindowTest::TearDown();
    // The server keeps its replies for the program's later tests: they find no guest account.
    CannedReply noGuest;
    noGuest.status = 404;
    Server().SetReply("/api/guest", noGuest);
  }

  void Become(Who who, bool withGameTab) {
    Session().Logout();
    if (who == Who::kUser || who == Who::kUnboundUser) LogIn(",\"message\":3");
    if (who == Who::kGuest) {
      ASSERT_TRUE(Session().GuestLogin());
    }
    PumpFor(100);  // the login's own handling (it closes the tabs) is over
    if (who == Who::kUser) Session().Current().bound = 1;
    if (who == Who::kUnboundUser) {
      Session().Current().bound = 0;
      Session().Current().bindStatus = 1;
    }
    std::vector<TabRecord>& tabs = MainWindowTestAccess::Tabs(*main_);
    tabs.erase(std::remove_if(tabs.begin(), tabs.end(), [](const TabRecord& tab) { return tab.IsHostTab(); }),
               tabs.end());
    if (withGameTab) MainWindowTestAccess::AddHostTab(*main_, kGameTab, 5, 1, 0);
    MainWindowTestAccess::AddHostTab(*main_, kWebTab, 0, 0, 0);
  }

  // The URLs of the tabs opened since the case began.
  std::vector<std::wstring> NewTabUrls(size_t before) const {
    std::vector<std::wstring> urls;
    const auto& tabs = main_->Tabs();
    for (size_t i = before; i < tabs.size(); ++i) urls.push_back(tabs[i].url);
    return urls;
  }

  WebLinkLauncher previousLauncher_ = nullptr;
  ScreenCaptureRunner previousCapture_ = nullptr;
};

// What a case expects besides the code, the clicks and the result.
struct Seen {
  std::vector<UINT> posted = {};             // of kWatched, in order
  std::vector<std::string> modal = {};       // "RunModal <type>" of the stand-ins
  std::vector<std::string> gameHost = {};    // "command:body" on tab 7's channel
  std::vector<std::string> webHost = {};     // ... on tab 8's
  std::vector<std::wstring> newTabs = {};    // URLs, without the token
  std::vector<std::wstring> links = {};      // opened outside
  int captures = 0;
};

const UINT kWatched[] = {WM_SHOW_LOGIN, WM_SHOW_GUESTREG, WM_SHOW_BIND, WM_SHOW_BIND_NOTICE, WM_LOGOUT, WM_SHOW_PLUGIN};

struct Row {
  const wchar_t* id;
  Who who;
  int currentTab;
  int code;
  std::vector<int> clicks;
  int result;
  Seen seen;
  std::function<void(window&)> check = nullptr;  // the page and the window after it
  std::function<void(window&)> prepare = nullptr;  // the window just before the command
};

// The hosts also hear of every change of the window's size.
std::vector<std::string> WithoutLayout(std::vector<std::string> messages) {
  const std::string layout = std::to_string(IPC_CMD_LAYOUT) + ":";
  messages.erase(std::remove_if(messages.begin(), messages.end(),
                                [&layout](const std::string& m) { return m.rfind(layout, 0) == 0; }),
                 messages.end());
  return messages;
}

std::wstring WithoutQueryOrToken(const std::wstring& url) {
  const size_t token = url.find(L"zftoken=");
  return token == std::wstring::npos ? url : url.substr(0, token - 1);
}

TEST_F(ToolbarTest, EveryCommandStoresItsCodeSendsItsClickAndActs) {
  const std::wstring portal = Utf8ToWide(Server().BaseUrl());
  auto page = [this](const char* selector) { return PageAttribute(hwnd_, selector, "class"); };
  const Row rows[] = {
      {L"msg-ico", Who::kNobody, kGameTab, kActionMessages, {9}, 0, {.posted = {WM_SHOW_LOGIN}, .modal = {"RunModal 100"}}},
      {L"m-num", Who::kUser, kGameTab, kActionMessages, {9}, 0, {.modal = {"RunModal 9"}},
       [](window&) {
         EXPECT_EQ(0, Session().Current().message);
       }},
      {L"msg-bottom", Who::kGuest, kGameTab, kActionMessages, {37}, 0, {.posted = {WM_SHOW_GUESTREG}, .modal = {"RunModal 102"}}},
      {L"name", Who::kUser, kGameTab, kActionLoginRequest, {8}, 0, {.modal = {"RunModal 9"}}},
      {L"home-page", Who::kUser, kGameTab, kCodeUnchanged, {}, 0, {},
       [&page](window&) { EXPECT_EQ(L"home-page cur", page("#homepage1")); }},
      {L"all-game cur", Who::kUser, kGameTab, kCodeUnchanged, {}, 0, {},
       [&page](window&) { EXPECT_EQ(L"all-game cur", page("#allgame1")); }},
      {L"h5-game", Who::kUser, kGameTab, kCodeUnchanged, {}, 0, {},
       [&page](window&) { EXPECT_EQ(L"h5-game cur", page("#h5game")); }},
      {L"phone-game", Who::kNobody, kGameTab, kCodeUnchanged, {49}, 0, {.posted = {WM_SHOW_LOGIN}, .modal = {"RunModal 100"}},
       [&page](window&) { EXPECT_EQ(L"phone-game", page("#phonegame")); }},
      {L"phone-game cur", Who::kUser, kGameTab, kCodeUnchanged, {49}, 0, {},
       [&page](window&) { EXPECT_EQ(L"phone-game cur", page("#phonegame")); }},
      {L"sound-down", Who::kUser, kGameTab, kActionBack, {17}, 0, {.gameHost = {"12:1"}}},
      {L"sound-up", Who::kUser, kGameTab, kActionForward, {16}, 0, {.gameHost = {"13:1"}}},
      {L"refresh", Who::kUser, kWebTab, kActionRefresh, {18}, 0, {.webHost = {"14:1"}}},
      {L"x full-screen y", Who::kUser, kGameTab, kCodeUnchanged, {}, 0, {},
       [](window& main) {
         EXPECT_TRUE(main.IsFullScreen());
         main.SwitchFullScreen();
       }},
      {L"full-screen", Who::kUser, kWebTab, kCodeUnchanged, {}, 0, {},
       [](window& main) { EXPECT_FALSE(main.IsFullScreen()); }},
      {L"sound-on", Who::kUser, kGameTab, kActionTabSound, {19}, 0, {.gameHost = {"10:1"}},
       [&page](window&) { EXPECT_EQ(L"sound-off", page("#sound")); }},
      {L"sound-off", Who::kUser, kGameTab, kActionTabSound, {19}, 0, {.gameHost = {"9:1", "2:1"}},
       [&page](window&) { EXPECT_EQ(L"sound-on", page("#sound")); }},
      {L"allsound-on", Who::kUser, kGameTab, kActionAllSound, {20}, 0, {.gameHost = {"10:1"}, .webHost = {"10:1"}},
       [](window&) { EXPECT_TRUE(window::IsAllMuted()); }},
      {L"allsound-off", Who::kUser, kGameTab, kActionAllSound, {20}, 0, {.gameHost = {"9:1"}, .webHost = {"9:1"}},
       [this](window&) {
         EXPECT_FALSE(window::IsAllMuted());
         EXPECT_EQ(L"0", PageAttribute(hwnd_, "#sound", "all-muted"));
       }},
      {L"yjxf", Who::kNobody, kGameTab, kActionPluginRepair, {3}, 0, {.modal = {"RunModal 1"}}},
      {L"yjxf-nav", Who::kNobody, kGameTab, kActionPluginRepair, {22}, 0, {.modal = {"RunModal 1"}}},
      {L"lbj", Who::kUser, kGameTab, kActionBossKey, {23}, 0, {},
       [this](window& main) {
         EXPECT_FALSE(::IsWindowVisible(hwnd_));
         EXPECT_FALSE(main.IsShown());
         main.ShowMain(true, false);
       }},
      {L"jt", Who::kUser, kGameTab, kActionScreenCapture, {24}, 0, {.captures = 1}},
      {L"fdzm", Who::kUser, kGameTab, kActionDesktopShortcut, {25}, 0, {},
       [](window&) {
         ASSERT_TRUE(PumpUntil([] { return !Server().RequestsFor("/api/shortcut").empty(); }, 10000));
         EXPECT_EQ("gameid=5&serverid=1", Server().RequestsFor("/api/shortcut")[0].query);
       }},
      {L"kjj", Who::kUser, kGameTab, kActionSubAccounts, {26}, 0, {.modal = {"RunModal 7"}}},
      // The manager's own gate asks the program's main window, found by its title, for the login.
      {L"kjj", Who::kNobody, kGameTab, kActionSubAccounts, {26}, 0, {}},
      {L"recharge-btn", Who::kUser, kGameTab, kActionRecharge, {}, 0,
       {.newTabs = {portal + L"/portal/recharge?gameid=5&serverid=1"}}},
      {L"recharge-btn", Who::kNobody, kGameTab, kActionRecharge, {}, 0, {.posted = {WM_SHOW_LOGIN}, .modal = {"RunModal 100"}}},
      {L"package-btn", Who::kUser, kGameTab, kActionGamePackage, {}, 0,
       {.newTabs = {portal + L"/portal/package?gameid=5"}}},
      {L"package-btn", Who::kUser, kWebTab, kActionGamePackage, {}, 0, {.newTabs = {portal + L"/portal/package"}}},
      {L"service-btn", Who::kGuest, kGameTab, kActionCustomerService, {}, 0, {.posted = {WM_SHOW_GUESTREG}, .modal = {"RunModal 102"}}},
      {L"service-btn", Who::kUser, kGameTab, kActionCustomerService, {}, 0,
       {.newTabs = {portal + L"/portal/service"}}},
      {L"star-host", Who::kUser, kGameTab, kCodeUnchanged, {31}, 0, {.newTabs = {portal + L"/portal/star-host"}}},
      {L"xhgl", Who::kUser, kGameTab, kActionAccounts, {1}, 0, {.modal = {"RunModal 7"}}},
      {L"xh", Who::kGuest, kGameTab, kActionAccounts, {21}, 0, {.posted = {WM_SHOW_GUESTREG}, .modal = {"RunModal 102"}}},
      {L"clock", Who::kNobody, kGameTab, kActionReminders, {2}, 0, {.posted = {WM_SHOW_LOGIN}, .modal = {"RunModal 100"}}},
      {L"kftx", Who::kUser, kGameTab, kActionReminders, {27}, 0, {.modal = {"RunModal 6"}}},
      // A reminder whose time has passed goes before the page opens (the tick, which would
      // drop it too, is stopped); one still to come stays.
      {L"clock", Who::kUser, kGameTab, kActionReminders, {2}, 0, {.modal = {"RunModal 6"}},
       [](window& main) {
         ASSERT_EQ(1u, main.Reminders().size());
         EXPECT_EQ(kLaterReminderGame, main.Reminders()[0].gameId);
       },
       [](window& main) {
         ::KillTimer(main.Handle(), kTimerReminders);
         MainWindowTestAccess::SetReminders(main, PassedAndLaterReminders());
         ASSERT_EQ(2u, main.Reminders().size());
       }},
      {L"mmxg", Who::kUser, kGameTab, kActionPasswordChange, {4}, 0, {.modal = {"RunModal 3"}}},
      {L"mmxg", Who::kUnboundUser, kGameTab, kActionPasswordChange, {4}, 0, {.posted = {WM_SHOW_BIND_NOTICE}, .modal = {"RunModal 101"}}},
      {L"qhyh", Who::kNobody, kGameTab, kActionSwitchUser, {6}, 0, {.posted = {WM_SHOW_LOGIN}, .modal = {"RunModal 100"}}},
      {L"qhyh", Who::kGuest, kGameTab, kActionSwitchUser, {6}, 1, {.modal = {"RunModal 13"}}},
      {L"qhyh", Who::kUser, kGameTab, kActionSwitchUser, {6}, 1, {.modal = {"RunModal 5"}}},
      {L"zxzh", Who::kUser, kGameTab, kCodeUnchanged, {7}, 1, {.modal = {"RunModal 13"}}},
      {L"zxzh", Who::kNobody, kGameTab, kCodeUnchanged, {7}, 0, {}},
      {L"setup", Who::kNobody, kGameTab, kActionSettings, {11}, 0, {.modal = {"RunModal 0"}}},
      {L"hzsz", Who::kNobody, kGameTab, kActionSettings, {5}, 0, {.modal = {"RunModal 0"}}},
      {L"update", Who::kNobody, kGameTab, kActionUpdate, {12}, 0, {.modal = {"RunModal 2"}}},
      // The statistic follows the link.
      {L"offical-web", Who::kNobody, kGameTab, kActionOfficialSite, {kLinkOpenedClick, 13}, 0,
       {.links = {portal + L"/"}}},
      {L"faq", Who::kUser, kGameTab, kActionFaq, {14}, 0, {.newTabs = {portal + L"/portal/faq"}}},
      {L"about", Who::kNobody, kGameTab, kActionAbout, {15}, 0, {.modal = {"RunModal 4"}}},
      {L"boxguide_btnclose", Who::kNobody, kGameTab, kCodeUnchanged, {42}, 0, {}},
      {L"sound-on more", Who::kUser, kGameTab, kCodeUnchanged, {}, 0, {}},
      {L"", Who::kUser, kGameTab, kCodeUnchanged, {}, 0, {}},
  };
  HostChannel gameHost(kGameTab);
  HostChannel webHost(kWebTab);
  for (const Row& row : rows) {
    const std::string name = WideToUtf8(row.id) + " " + std::to_string(static_cast<int>(row.who));
    SCOPED_TRACE(name);
    Become(row.who, true);
    MainWindowTestAccess::SetCurrentTab(*main_, row.currentTab);
    gameHost.Take();
    webHost.Take();
    testing::PopupLog().clear();
    OpenedLinks().clear();
    g_captures = 0;
    const size_t tabsBefore = main_->Tabs().size();
    SetLastActionCode(kCodeUnchanged);
    Server().ClearRequests();
    if (row.prepare) row.prepare(*main_);

    EXPECT_EQ(row.result, main_->ClickTool(row.id));
    EXPECT_EQ(row.code, GetLastActionCode());
    CBoxStat::GetInstance().PostClick(kMarkerClick, 0, nullptr);
    const std::string marker = ClickCode(kMarkerClick);
    const std::vector<UINT> posted = PumpRecording(
        hwnd_,
        [&marker](const std::vector<UINT>&) {
          const auto codes = testing::ClickCodesSeen();
          return std::find(codes.begin(), codes.end(), marker) != codes.end();
        },
        10000);

    std::vector<std::string> clicks;
    for (int index : row.clicks) clicks.push_back(ClickCode(index));
    clicks.push_back(marker);
    EXPECT_EQ(clicks, testing::ClickCodesSeen());
    std::vector<UINT> watched;
    for (UINT id : posted)
      if (std::find(std::begin(kWatched), std::end(kWatched), id) != std::end(kWatched)) watched.push_back(id);
    EXPECT_EQ(row.seen.posted, watched);
    std::vector<std::string> modal;
    for (const std::string& entry : testing::PopupLog())
      if (entry.rfind("RunModal", 0) == 0) modal.push_back(entry);
    EXPECT_EQ(row.seen.modal, modal);
    EXPECT_EQ(row.seen.gameHost, WithoutLayout(gameHost.Take()));
    EXPECT_EQ(row.seen.webHost, WithoutLayout(webHost.Take()));
    std::vector<std::wstring> newTabs;
    for (const std::wstring& url : NewTabUrls(tabsBefore)) newTabs.push_back(WithoutQueryOrToken(url));
    EXPECT_EQ(row.seen.newTabs, newTabs);
    EXPECT_EQ(row.seen.links, OpenedLinks());
    EXPECT_EQ(row.seen.captures, g_captures);
    if (row.check) row.check(*main_);
    testing::CloseAllPopups();
  }
  main_->SwitchSound(0, false);
}

// The pop-up 13 of the switch and the logout carries who asked; a user without a game open
// logs out for good (the password forgotten) and the home page comes back.
TEST_F(ToolbarTest, SwitchAndLogoutTellTheGameMessageWhyAndALogoutForgetsThePassword) {
  struct Case {
    Who who;
    bool gameTab;
    const wchar_t* id;
    int changeType;
  } cases[] = {
      {Who::kGuest, true, L"qhyh", 0},
      {Who::kGuest, false, L"zxzh", 2},
      {Who::kUser, true, L"zxzh", 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(WideToUtf8(c.id));
    Become(c.who, c.gameTab);
    popups_.made.clear();
    EXPECT_EQ(1, main_->ClickTool(c.id));
    ASSERT_FALSE(popups_.made.empty());
    EXPECT_EQ(std::make_pair(kPopupGameMessage, c.changeType), popups_.made.back());
    testing::CloseAllPopups();
  }

  Become(Who::kUser, false);  // a web page open, no game
  EXPECT_EQ(0, main_->ClickTool(L"zxzh"));
  MSG msg;
  ASSERT_TRUE(::PeekMessageW(&msg, hwnd_, WM_LOGOUT, WM_LOGOUT, PM_NOREMOVE));
  EXPECT_EQ(1u, msg.wParam);
  EXPECT_EQ(1, msg.lParam);
  EXPECT_EQ(L"home-page cur", PageAttribute(hwnd_, "#homepage1", "class"));
  PumpFor(100);
  EXPECT_FALSE(Session().IsLoggedIn());
}

// A user without a game of a server open switches through the login window; with one, the
// switch pop-up opens. "fdzm" on a page that is no game asks for nothing.
TEST_F(ToolbarTest, SwitchUserNeedsAGameTabAndTheShortcutAGame) {
  Become(Who::kUser, false);
  EXPECT_EQ(0, main_->ClickTool(L"qhyh"));
  MSG msg;
  EXPECT_TRUE(::PeekMessageW(&msg, hwnd_, WM_SHOW_LOGIN, WM_SHOW_LOGIN, PM_REMOVE));
  MainWindowTestAccess::SetCurrentTab(*main_, kWebTab);
  main_->ClickTool(L"fdzm");
  PumpFor(500);
  EXPECT_TRUE(Server().RequestsFor("/api/shortcut").empty());
}


// The main page's menu, placed as the page asks: a click on an item reaches the dispatcher
// through the menu's "clickTool".
TEST_F(ToolbarTest, AMenuItemReachesTheDispatcher) {
  int answer = -1;
  ASSERT_TRUE(Call("popmenu", {L"menu-main.html", L"10,10,120,296"}, &answer));
  HWND menu = nullptr;
  ASSERT_TRUE(PumpUntil([&menu] { return (menu = ::FindWindowW(nullptr, kPopMenuTitle)) != nullptr; }, 5000));
  RECT frame = WindowRectOf(hwnd_);
  RECT placed = WindowRectOf(menu);
  EXPECT_EQ(frame.left + 10, placed.left);
  EXPECT_EQ(frame.top + 10, placed.top);
  PumpFor(100);
  SetLastActionCode(kCodeUnchanged);
  testing::ClickAt(menu, 40, 40);  // the second item, "hzsz": the settings
  EXPECT_EQ(kActionSettings, GetLastActionCode());
  const auto& log = testing::PopupLog();
  EXPECT_EQ(1, std::count(log.begin(), log.end(), std::string("RunModal 0")));
  ::PostMessageW(menu, WM_CLOSE, 0, 0);
  EXPECT_TRUE(PumpUntil([menu] { return !::IsWindow(menu); }, 5000));
}

}  // namespace
}  // namespace ludorax
