// The game window and its channel in this process: the test plays the main program on
// channel 0 and the page through a scripted browser control.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <mshtmhst.h>

#include <memory>
#include <string>

#include "gamehost/AudioMute.h"
#include "gamehost/CrashValues.h"
#include "gamehost/GameHostConstants.h"
#include "gamehost/GameHostMain.h"
#include "gamehost/GameMainWnd.h"
#include "gamehost/GameWindowClass.h"
#include "gamehost/ModuleManager.h"
#include "gamehost/Watchdog.h"
#include "outside/ipc/IpcApi.h"
#include "shared/ConfigIds.h"
#include "shared/ConfigXml.h"
#include "shared/IpcCommands.h"
#include "shared/SyncMgr.h"
#include "tests/fixtures/ScriptedBrowserControl.h"
#include "tests/gamehost/GameHostTestSupport.h"
#include "tests/shared/BrowserTestHarness.h"

using namespace ludorax;
using gamehost_test::ChannelMessage;

namespace {

constexpr int kWindowTabId = 7;
const std::string kGameUrl = "http://127.0.0.1:8088/game?gameid=5";

ChannelMessage Msg(int command, std::string body) { return {command, std::move(body)}; }

bool HasVisibleStyle(HWND window) { return (::GetWindowLongPtrW(window, GWL_STYLE) & WS_VISIBLE) != 0; }

// Set before the main program's channel opens.
struct OwnChannelNames {
  OwnChannelNames() { gamehost_test::UseOwnChannelNames(); }
};

class GameWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(ole_.Result()));
    RegisterGameWindowClass(::GetModuleHandleW(nullptr));  // once per process; later calls refuse
    ASSERT_TRUE(main_.Get());
    g_moduleManager.parentWindow = main_.Get();
    g_moduleManager.tabId = kWindowTabId;
    g_moduleManager.hide = false;
    g_moduleManager.gameWindow.store(nullptr);
    SetCrashGameId(kDefaultCrashGameId);
  }

  void TearDown() override {
    game_.reset();
    CSyncMgr::Destroy();
    g_moduleManager.gameWindow.store(nullptr);
  }

  // Creates the game window as the program does and takes its hello.
  void Start(bool hide = false) {
    g_moduleManager.hide = hide;
    game_ = std::make_unique<CGameMainWnd>(g_moduleManager);
    window_ = CreateGameWindow(*game_, g_moduleManager);
    ASSERT_TRUE(window_);
    control_ = controls_.Last();
    ASSERT_TRUE(control_);
    EXPECT_EQ(main_channel_.Next(), Msg(IPC_CMD_HELLO, std::to_string(kWindowTabId) + "," +
                                                           std::to_string(int(reinterpret_cast<INT_PTR>(window_)))));
  }

  void Send(int command, const char* body) { ASSERT_TRUE(main_channel_.Send(kWindowTabId, command, body)); }

  // Navigates and waits until the control has the URL.
  void Navigate(const std::string& url) {
    const size_t before = control_->navigations.size();
    Send(IPC_CMD_NAVIGATE, url.c_str());
    ASSERT_TRUE(gamehost_test::PumpUntil([&] { return control_->navigations.size() > before; }, 5000));
  }

  void InvokeClient(const wchar_t* name, const wchar_t* value) {
    ComPtr<IDocHostUIHandler> host;
    control_->Site()->QueryInterface(IID_IDocHostUIHandler, host.PutVoid());
    ComPtr<IDispatch> external;
    ASSERT_TRUE(host && SUCCEEDED(host->GetExternal(external.Put())) && external);
    ludorax::testing::CallExternal(external.Get(), L"invoke_client",
                                   {ludorax::testing::TextArg(value), ludorax::testing::TextArg(name)});
  }

  OwnChannelNames names_;
  OleInit ole_;
  ludorax::testing::ScopedScriptedControls controls_;
  gamehost_test::MainWindowStandIn main_;
  gamehost_test::MainChannel main_channel_;
  std::unique_ptr<CGameMainWnd> game_;
  HWND window_ = nullptr;
  ludorax::testing::ScriptedBrowserControl* control_ = nullptr;
};

TEST_F(GameWindowTest, HelloNavigateAndPageReadyShowTheGame) {
  Start();
  wchar_t className[64] = {};
  ::GetClassNameW(window_, className, 64);
  EXPECT_STREQ(className, kGameWindowClass);
  EXPECT_EQ(::GetParent(window_), main_.Get());
  EXPECT_EQ(DWORD(::GetWindowLongPtrW(window_, GWL_STYLE)) & ~WS_VISIBLE, kGameWindowStyle);
  EXPECT_EQ(DWORD(::GetWindowLongPtrW(window_, GWL_EXSTYLE)) & WS_EX_TOOLWINDOW, DWORD(WS_EX_TOOLWINDOW));
  EXPECT_FALSE(HasVisibleStyle(window_));
  EXPECT_EQ(game_->GetBrowser()->GetId(), kWindowTabId);
  EXPECT_EQ(::GetParent(game_->GetBrowser()->GetHwnd()), window_);

  Navigate(kGameUrl + "&zftoken=T1");
  EXPECT_EQ(control_->navigations.back().url, L"http://127.0.0.1:8088/game?gameid=5&zftoken=T1");
  // Kept for the crash reporter without the token, encoded as one value of its line.
  EXPECT_STREQ(CrashGameUrl(), L"http%3A%2F%2F127.0.0.1%3A8088%2Fgame%3Fgameid%3D5");
  EXPECT_FALSE(HasVisibleStyle(window_));

  control_->CompleteNavigation();
  EXPECT_EQ(main_channel_.Next(), Msg(IPC_CMD_NAVIGATE_COMPLETE, "7;" + kGameUrl + "&zftoken=T1"));
  EXPECT_EQ(main_channel_.Next(), Msg(IPC_CMD_PAGE_READY, "7"));
  EXPECT_EQ(main_channel_.Next(), Msg(IPC_CMD_BROWSER_EVENT, "7;_titleiconchange;"));  // the browser's own
  EXPECT_TRUE(HasVisibleStyle(window_));

  // Other page events go to the main program whole, ";" and all.
  control_->FireTitleChange(L"a;b;c");
  EXPECT_EQ(main_channel_.Next(), Msg(IPC_CMD_BROWSER_EVENT, "7;_titlechange;a;b;c"));

  // A second load that completes in time sends no second page-ready; the timer does.
  Navigate(kGameUrl);
  control_->CompleteNavigation();
  EXPECT_EQ(main_channel_.Next(), Msg(IPC_CMD_NAVIGATE_COMPLETE, "7;" + kGameUrl));
  EXPECT_EQ(main_channel_.Next(), Msg(IPC_CMD_BROWSER_EVENT, "7;_titleiconchange;"));
  EXPECT_TRUE(main_channel_.Quiet());
  ::SendMessageW(window_, WM_TIMER, kPageReadyTimerId, 0);
  EXPECT_EQ(main_channel_.Next(), Msg(IPC_CMD_PAGE_READY, "7"));
}

TEST_F(GameWindowTest, ShowWaitsForThePageReadyMoment) {
  Start();
  Navigate(kGameUrl);
  control_->location = L"http://127.0.0.1:8088/game?gameid=5";
  Send(IPC_CMD_SHOW, "1");
  gamehost_test::PumpMessages(200);
  EXPECT_FALSE(HasVisibleStyle(window_));

  // The page announcing its game is a page-ready moment too; the document after it adds nothing.
  InvokeClient(L"_setgameid", LR"({"gameid":"42","serverid":"3"})");
  EXPECT_EQ(main_channel_.Next(), Msg(IPC_CMD_PAGE_READY, "7"));
  EXPECT_EQ(main_channel_.Next(), Msg(IPC_CMD_BROWSER_EVENT, "7;_titleiconchange;http://127.0.0.1:8088/favicon.ico"));
  EXPECT_EQ(main_channel_.Next(), Msg(IPC_CMD_BROWSER_EVENT, R"(7;_setgameid;{"gameid":"42","serverid":"3"})"));
  EXPECT_TRUE(HasVisibleStyle(window_));
  EXPECT_EQ(CrashGameId(), 42);

  control_->FireDocumentComplete(control_->TopFrame(), L"http://127.0.0.1:8088/game?gameid=5");
  while (std::optional<ChannelMessage> next = main_channel_.Next(300))
    EXPECT_NE(next->command, IPC_CMD_PAGE_READY) << next->body;

  // A numeric game id leaves the crash reason alone; the event still goes out.
  InvokeClient(L"_setgameid", LR"({"gameid":43,"serverid":"3"})");
  EXPECT_EQ(main_channel_.Next()->body, "7;_titleiconchange;http://127.0.0.1:8088/favicon.ico");
  EXPECT_EQ(main_channel_.Next()->body, R"(7;_setgameid;{"gameid":43,"serverid":"3"})");
  EXPECT_EQ(CrashGameId(), 42);

  // Any non-zero number shows; 0 hides; the quiet show and enable follow their values.
  const struct {
    int command;
    const char* body;
    bool shown;
  } steps[] = {{IPC_CMD_SHOW, "0", false}, {IPC_CMD_SHOW, "5", true}, {IPC_CMD_SHOW_QUIET, "0", false},
               {IPC_CMD_SHOW_QUIET, "1", true}};
  for (const auto& step : steps) {
    Send(step.command, step.body);
    EXPECT_TRUE(gamehost_test::PumpUntil([&] { return HasVisibleStyle(window_) == step.shown; }, 3000))
        << step.command << " " << step.body;
  }
  Send(IPC_CMD_ENABLE, "0");
  EXPECT_TRUE(gamehost_test::PumpUntil([&] { return !::IsWindowEnabled(window_); }, 3000));
  Send(IPC_CMD_ENABLE, "1");
  EXPECT_TRUE(gamehost_test::PumpUntil([&] { return ::IsWindowEnabled(window_); }, 3000));
}

TEST_F(GameWindowTest, BackgroundTabStaysHiddenAtPageReady) {
  Start(/*hide=*/true);
  Navigate(kGameUrl);
  control_->CompleteNavigation();
  main_channel_.Next();
  EXPECT_EQ(main_channel_.Next(), Msg(IPC_CMD_PAGE_READY, "7"));
  EXPECT_FALSE(HasVisibleStyle(window_));
  Send(IPC_CMD_SHOW, "1");
  EXPECT_TRUE(gamehost_test::PumpUntil([&] { return HasVisibleStyle(window_); }, 3000));
}

TEST_F(GameWindowTest, LayoutFillsTheGameAreaAndFullScreenTheWholeClient) {
  Start();
  const CConfigXml& config = CConfigXml::GetInstance();
  const RECT area = config.GetRect(kRectGameArea);
  const LONG bar = config.GetSize(kSizeBelowGameArea).cy;
  ASSERT_EQ(area.left, 12) << "the test configuration beside the tests";
  ASSERT_EQ(bar, 30);
  ::MoveWindow(main_.Get(), 20, 20, 700, 500, TRUE);
  RECT client{};
  ::GetClientRect(main_.Get(), &client);

  const struct {
    const char* body;
    LONG height;
  } cases[] = {{"0;1,2,3,4", client.bottom - bar - area.top},
               {"1;0,0,0,0", client.bottom - area.top},
               {"2;0,0,0,0", client.bottom - bar - area.top}};
  for (const auto& c : cases) {
    Send(IPC_CMD_LAYOUT, c.body);
    RECT placed{};
    EXPECT_TRUE(gamehost_test::PumpUntil(
        [&] {
          ::GetWindowRect(window_, &placed);
          ::MapWindowPoints(nullptr, main_.Get(), reinterpret_cast<POINT*>(&placed), 2);
          return placed.bottom - placed.top == c.height;
        },
        3000))
        << c.body;
    EXPECT_EQ(placed.left, area.left) << c.body;
    EXPECT_EQ(placed.top, area.top) << c.body;
    EXPECT_EQ(placed.right - placed.left, client.right - area.left - 1) << c.body;
    // The browser follows and fills the game window.
    RECT browser{};
    ::GetWindowRect(game_->GetBrowser()->GetHwnd(), &browser);
    EXPECT_EQ(browser.bottom - browser.top, c.height) << c.body;
  }
}

TEST_F(GameWindowTest, HistoryRefreshAndMuteCommands) {
  Start();
  Navigate(kGameUrl);
  control_->location = L"http://127.0.0.1:8088/game?gameid=5";
  Send(IPC_CMD_GO_BACK, "1");
  Send(IPC_CMD_GO_FORWARD, "1");
  Send(IPC_CMD_REFRESH, "1");
  EXPECT_TRUE(gamehost_test::PumpUntil([&] { return control_->HasCall(L"Refresh"); }, 3000));
  EXPECT_TRUE(control_->HasCall(L"GoBack"));
  EXPECT_TRUE(control_->HasCall(L"GoForward"));

  // F5 on the game window asks for one reload and still reaches the page.
  MSG key{window_, WM_KEYDOWN, VK_F5, 0, 0, {}};
  EXPECT_FALSE(GameHostPreTranslate(&key));
  gamehost_test::PumpMessages(100);
  EXPECT_EQ(control_->CountCalls(L"Refresh"), 2u);

  Send(IPC_CMD_MUTE, "");
  EXPECT_TRUE(gamehost_test::PumpUntil([] { return IsMuteFlagSet(); }, 3000));
  Send(IPC_CMD_UNMUTE, "1");
  EXPECT_TRUE(gamehost_test::PumpUntil([] { return !IsMuteFlagSet(); }, 3000));
}

TEST_F(GameWindowTest, ForeignCommandMessagesAreIgnored) {
  Start();
  // A navigate whose URL copy this process never posted: nothing is read or freed.
  static char foreign[] = "http://127.0.0.1:8088/other";
  ::PostMessageW(window_, WM_GAME_COMMAND, IPC_CMD_NAVIGATE, reinterpret_cast<LPARAM>(foreign));
  ::PostMessageW(window_, WM_GAME_COMMAND, 99, 0);
  Send(99, "1");
  Send(IPC_CMD_PAGE_READY, "7");
  gamehost_test::PumpMessages(200);
  EXPECT_TRUE(control_->navigations.empty());
  EXPECT_TRUE(main_channel_.Quiet());
  EXPECT_TRUE(::IsWindow(window_));
}

TEST_F(GameWindowTest, CloseAndQuitEndTheWindowAndItsChannel) {
  for (int command : {IPC_CMD_CLOSE, IPC_CMD_QUIT}) {
    Start();
    HWND browser = game_->GetBrowser()->GetHwnd();
    Send(command, "1");
    EXPECT_TRUE(gamehost_test::PumpUntil([&] { return !::IsWindow(window_); }, 3000)) << command;
    EXPECT_FALSE(::IsWindow(browser));
    EXPECT_FALSE(main_channel_.Send(kWindowTabId, IPC_CMD_SHOW, "1")) << "the host's channel is closed";
    game_.reset();
  }
}

TEST_F(GameWindowTest, DestroyingTheMainWindowTearsTheGameWindowDown) {
  Start();
  main_.Destroy();
  EXPECT_FALSE(::IsWindow(window_));
  EXPECT_FALSE(main_channel_.Send(kWindowTabId, IPC_CMD_SHOW, "1"));
  MSG quit{};
  EXPECT_TRUE(::PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

TEST(WatchdogThread, EndsTheLoopWhenTheGameWindowIsGone) {
  gamehost_test::MainWindowStandIn parent;
  gamehost_test::MainWindowStandIn game;
  module_manager state;
  state.parentWindow = parent.Get();
  state.gameWindow.store(game.Get());
  ASSERT_TRUE(StartWatchdog(state, ::GetCurrentThreadId(), 20));
  // The quit request arrives as a thread message; look for it before anything else runs.
  auto quitArrives = [](DWORD waitMs) {
    const DWORD start = ::GetTickCount();
    MSG quit{};
    do {
      if (::PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) return true;
      ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    } while (::GetTickCount() - start < waitMs);
    return false;
  };
  EXPECT_FALSE(quitArrives(200));
  game.Destroy();
  EXPECT_TRUE(quitArrives(3000));
  StopWatchdog(state);
  EXPECT_FALSE(state.watchdogThread);
  EXPECT_FALSE(state.stopEvent);
}

}  // namespace
