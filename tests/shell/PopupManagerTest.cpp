// The pop-up manager's rules over stand-in dialogs from its factory seam: one entry per type,
// the login gate, the types that stay with a hidden main window, following the main window,
// closing by type over live and dead windows, and modal runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "accounts/UserSession.h"
#include "accounts/UserStore.h"
#include "shell/MainWindow.h"
#include "shell/MainWindowMessages.h"
#include "shell/PopupManager.h"
#include "shell/PopupWindow.h"
#include "tests/shared/MessagePump.h"
#include "tests/shell/PopupStandIn.h"
#include "tests/shell/PopupTestPortal.h"

namespace ludorax::testing {

namespace {

UserSession& Session() { return UserStore::Instance().Session(); }

// Every type of the table, and numbers around it that have no class.
const PopupType kAllTypes[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 100, 101, 102, 103, 104};

class PopupManagerTest : public PopupMainWindowTest {
 protected:
  void SetUp() override {
    PopupMainWindowTest::SetUp();
    PopupLog().clear();
  }

  void TearDown() override {
    factory_.reset();
    PopupMainWindowTest::TearDown();
  }

  bool TakeLoginRequest() {
    MSG msg;
    bool asked = false;
    while (::PeekMessageW(&msg, main_->Handle(), WM_SHOW_LOGIN, WM_SHOW_LOGIN, PM_REMOVE)) asked = true;
    return asked;
  }

  StandInFactory& Factory(std::set<PopupType> windowless = {}) {
    factory_ = std::make_unique<StandInFactory>(std::move(windowless));
    return *factory_;
  }

  std::unique_ptr<StandInFactory> factory_;
};

TEST_F(PopupManagerTest, EachTypeIsMadeOnceAndLoginGatedTypesAskForTheLoginWhileNobodyIsLoggedIn) {
  struct State {
    const char* name;
    bool loggedIn;
    bool busy;
  } states[] = {{"logged out", false, false}, {"login going", true, true}, {"logged in", true, false}};
  for (const State& state : states) {
    SCOPED_TRACE(state.name);
    StandInFactory& factory = Factory();
    if (state.loggedIn) {
      ASSERT_TRUE(LogInTestUser());
    }
    Session().SetBusy(state.busy);
    TakeLoginRequest();
    PopupManager& popups = PopupManager::Instance();
    std::vector<PopupType> expected;
    for (const PopupType type : kAllTypes) {
      const bool gated = IsLoginGatedPopup(type) && (!state.loggedIn || state.busy);
      // Without create, the gate holds too, and nothing is made.
      EXPECT_EQ(nullptr, popups.Find(type, false)) << type;
      EXPECT_EQ(gated, TakeLoginRequest()) << type;
      BasePopDialog* first = popups.Find(type, true, 7);
      EXPECT_EQ(gated, TakeLoginRequest()) << type;
      if (gated) {
        EXPECT_EQ(nullptr, first) << type;
        continue;
      }
      ASSERT_NE(nullptr, first) << type;
      EXPECT_EQ(type, first->GetPopupType());
      EXPECT_FALSE(first->IsFlagged());
      EXPECT_EQ(first, popups.Find(type, true, 9)) << type;
      EXPECT_EQ(first, popups.FindOrCreate(type, 9)) << type;
      expected.push_back(type);
    }
    EXPECT_EQ(expected, popups.Types());
    ASSERT_EQ(expected.size(), factory.made.size());
    for (const auto& [type, extra] : factory.made) EXPECT_EQ(7, extra) << type;
    // Numbers outside the table have no class.
    for (const PopupType type : {-2, 105}) EXPECT_EQ(nullptr, popups.FindOrCreate(type, 0)) << type;
    EXPECT_EQ(expected.size(), factory.made.size());
    Session().SetBusy(false);
    factory_.reset();
    ForgetTestUser();
  }
}

TEST_F(PopupManagerTest, AddRefusesASecondDialogOfATypeAndLeavesItToTheCaller) {
  Factory();
  PopupManager& popups = PopupManager::Instance();
  std::unique_ptr<BasePopDialog> first = std::make_unique<StandInPopup>(kPopupGuestReg, true);
  BasePopDialog* registered = first.get();
  ASSERT_TRUE(popups.Add(kPopupGuestReg, first));
  EXPECT_EQ(nullptr, first);
  std::unique_ptr<BasePopDialog> second = std::make_unique<StandInPopup>(kPopupGuestReg, true);
  EXPECT_FALSE(popups.Add(kPopupGuestReg, second));
  EXPECT_NE(nullptr, second);
  std::unique_ptr<BasePopDialog> none;
  EXPECT_FALSE(popups.Add(kPopupAbout, none));
  EXPECT_EQ(registered, popups.Find(kPopupGuestReg, false));
  // The unregistered one's window goes without reaching the manager; its caller deletes it.
  ::DestroyWindow(second->Handle());
  EXPECT_EQ(std::vector<PopupType>{kPopupGuestReg}, popups.Types());
}

TEST_F(PopupManagerTest, ShowFirstSkipsTheTypesThatStayAndWindowsThatAreGone) {
  Factory({kPopupAbout});
  PopupManager& popups = PopupManager::Instance();
  for (const PopupType type : {kPopupAlarmToast, kPopupAbout, kPopupSettings, kPopupUpdate}) popups.Find(type, true);
  HWND toast = popups.Find(kPopupAlarmToast, false)->Handle();
  popups.Find(kPopupAlarmToast, false)->Show(true);
  PopupLog().clear();
  popups.ShowFirst(false);
  EXPECT_EQ(std::vector<std::string>{"Hide 0"}, PopupLog());
  EXPECT_TRUE(::IsWindowVisible(toast));
  popups.ShowFirst(true);
  EXPECT_EQ((std::vector<std::string>{"Hide 0", "Show 0"}), PopupLog());
}

TEST_F(PopupManagerTest, FollowMainReachesOnlyTheFirstLiveEntry) {
  Factory({kPopupAbout});
  PopupManager& popups = PopupManager::Instance();
  for (const PopupType type : {kPopupAbout, kPopupAlarmToast, kPopupBindTip}) popups.Find(type, true);
  PopupLog().clear();
  popups.FollowMain(0, MAKELPARAM(40, 50));
  PumpFor(100);
  // The toast stays where it is for the boss key, but it is the first live window.
  EXPECT_EQ(std::vector<std::string>{"WM_MOVE 11"}, PopupLog());
}

TEST_F(PopupManagerTest, CloseTypeClosesLiveWindowsAndRemovesDeadOnesAtOnce) {
  struct Row {
    const char* name;
    PopupType type;
    bool all;
    std::vector<std::string> atOnce;        // before any message is handled
    std::vector<std::string> afterPumping;  // in addition, once the posted closes arrive
    std::vector<PopupType> left;
  } rows[] = {
      {"one live type", kPopupSettings, false, {}, {"WM_CLOSE 0", "deleted 0"}, {kPopupAbout, kPopupUpdate, kPopupBindTip}},
      {"one dead type", kPopupAbout, false, {"deleted 4"}, {}, {kPopupSettings, kPopupUpdate, kPopupBindTip}},
      {"every type", kPopupAnyType, true, {"deleted 4", "deleted 2"}, {"WM_CLOSE 0", "deleted 0", "WM_CLOSE 104", "deleted 104"}, {}},
      {"a type nobody has", kPopupReminders, false, {}, {}, {kPopupSettings, kPopupAbout, kPopupUpdate, kPopupBindTip}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Factory({kPopupAbout, kPopupUpdate});
    PopupManager& popups = PopupManager::Instance();
    for (const PopupType type : {kPopupSettings, kPopupAbout, kPopupUpdate, kPopupBindTip}) popups.Find(type, true);
    PopupLog().clear();
    popups.CloseType(row.type, row.all);
    EXPECT_EQ(row.atOnce, PopupLog());
    PumpFor(150);
    std::vector<std::string> all = row.atOnce;
    all.insert(all.end(), row.afterPumping.begin(), row.afterPumping.end());
    EXPECT_EQ(all, PopupLog());
    EXPECT_EQ(row.left, popups.Types());
    factory_.reset();
  }
}

TEST_F(PopupManagerTest, ShowModalAndTheSmallNoticeNeedALiveWindow) {
  Factory({kPopupAbout, kPopupBindTip});
  PopupManager& popups = PopupManager::Instance();
  popups.ShowModal(kPopupAbout);
  popups.ShowSmallBindNotice();
  EXPECT_TRUE(PopupLog().empty());
  // The entries stay until a close removes them.
  EXPECT_EQ((std::vector<PopupType>{kPopupAbout, kPopupBindTip}), popups.Types());
  popups.ShowModal(kPopupSettings);
  popups.ShowModal(kPopupPasswordChange);  // gated: nobody is logged in
  EXPECT_EQ(std::vector<std::string>{"RunModal 0"}, PopupLog());
  EXPECT_TRUE(TakeLoginRequest());
}

TEST_F(PopupManagerTest, DestroyAllEndsEveryPopupLeftWithItsWindow) {
  Factory({kPopupAbout});
  PopupManager& popups = PopupManager::Instance();
  for (const PopupType type : {kPopupAlarmToast, kPopupAbout, kPopupAdNotice}) popups.Find(type, true);
  const HWND toast = popups.Find(kPopupAlarmToast, false)->Handle();
  const HWND advertisement = popups.Find(kPopupAdNotice, false)->Handle();
  PopupLog().clear();
  popups.DestroyAll();
  EXPECT_EQ((std::vector<std::string>{"deleted 11", "deleted 4", "deleted 103"}), PopupLog());
  EXPECT_FALSE(::IsWindow(toast));
  EXPECT_FALSE(::IsWindow(advertisement));
  EXPECT_TRUE(popups.Types().empty());
}

// Seen from inside the update page's modal run.
struct ModalRunProbe {
  HWND main = nullptr;
  HWND popup = nullptr;
  bool mainDisabled = false;
  int ticks = 0;
};
ModalRunProbe g_probe;

void CALLBACK CloseUpdatePageLater(HWND, UINT, UINT_PTR, DWORD) {
  const BasePopDialog* update = PopupManager::Instance().Find(kPopupUpdate, false);
  // By the third tick the second request has long been handled inside the run.
  if (!update || g_probe.popup || ++g_probe.ticks < 3) return;
  g_probe.popup = update->Handle();
  g_probe.mainDisabled = !::IsWindowEnabled(g_probe.main);
  ::PostMessageW(g_probe.popup, WM_CLOSE, 0, 0);
}

TEST_F(PopupManagerTest, AModalRunAskedForAgainOnlyBringsThePopupToTheFront) {
  // The update page asked for twice (two WM_SHOW_PLUGIN): the second request comes while
  // the first run goes on. A nested run would forget what the first disabled, and the main
  // window would stay disabled after the page closed.
  g_probe = ModalRunProbe{main_->Handle()};
  ::PostMessageW(g_probe.main, WM_SHOW_PLUGIN, 0, 0);
  ::PostMessageW(g_probe.main, WM_SHOW_PLUGIN, 0, 0);
  const UINT_PTR timer = ::SetTimer(nullptr, 0, 100, &CloseUpdatePageLater);
  ASSERT_TRUE(PumpUntil([] { return g_probe.popup && !::IsWindow(g_probe.popup); }, 10000));
  ::KillTimer(nullptr, timer);
  PumpFor(100);
  EXPECT_TRUE(g_probe.mainDisabled);
  EXPECT_TRUE(::IsWindowEnabled(g_probe.main));
  EXPECT_TRUE(PopupManager::Instance().Types().empty());
}

}  // namespace
}  // namespace ludorax::testing
