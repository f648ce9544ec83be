// The main window's wires to the pop-up manager, as one table: a message or call of the
// main window, with some pop-ups open (stand-ins from the factory seam) and a login state,
// and what reached the pop-ups.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "accounts/UserSession.h"
#include "accounts/UserStore.h"
#include "shell/MainWindow.h"
#include "shell/MainWindowMessages.h"
#include "shell/PageCommandConstants.h"
#include "shell/PopupManager.h"
#include "tests/shared/MessagePump.h"
#include "tests/shell/PopupStandIn.h"
#include "tests/shell/PopupTestPortal.h"

namespace ludorax::testing {
namespace {


enum class Login { kOut, kUnbound, kBound };

struct WireRow {
  const char* name;
  Login login;
  std::vector<PopupType> open;  // in this order
  std::function<void(window& main)> act;
  std::vector<std::string> reached;
  bool mainShownAfter = true;
  // Whether the row is about the pop-ups following the main window. In the other rows the
  // moves that the window system sends (a pop-up placed, the main window minimised) are
  // no wire of the main window's and are left out.
  bool follows = false;
};

void Send(window& main, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
  ::SendMessageW(main.Handle(), message, wParam, lParam);
}

class PopupWiresTest : public PopupMainWindowTest {
 protected:
  void TearDown() override {
    factory_.reset();
    PopupMainWindowTest::TearDown();
  }

  void Run(const WireRow& row) {
    SCOPED_TRACE(row.name);
    factory_ = std::make_unique<StandInFactory>();
    ForgetTestUser();
    if (row.login != Login::kOut) {
      ASSERT_TRUE(LogInTestUser());
    }
    if (row.login != Login::kOut) {
      ASSERT_TRUE(UserStore::Instance().Session().SetBindStatus(row.login == Login::kBound ? R"({"code":1})"
                                                                      : R"({"code":0,"data":{"bind_status":"1"}})"));
    }
    main_->ShowMain(true, false);
    PumpFor(50);
    for (const PopupType type : row.open) ASSERT_NE(nullptr, PopupManager::Instance().Find(type, true));
    PopupLog().clear();
    row.act(*main_);
    PumpFor(150);
    std::vector<std::string> reached;
    for (const std::string& line : PopupLog())
      if (row.follows || line.rfind("WM_MOVE", 0) != 0) reached.push_back(line);
    EXPECT_EQ(row.reached, reached);
    EXPECT_EQ(row.mainShownAfter, ::IsWindowVisible(main_->Handle()) && !::IsIconic(main_->Handle()));
    factory_.reset();
  }

  std::unique_ptr<StandInFactory> factory_;
};

TEST_F(PopupWiresTest, MessagesAndCallsOfTheMainWindowReachThePopups) {
  const std::vector<std::string> none;
  const WireRow rows[] = {
      {"page showSetup", Login::kOut, {}, [](window& m) { m.ShowSetup(); }, {"RunModal 0"}},
      {"page showPlugin", Login::kOut, {}, [](window& m) { m.ShowPlugin(); }, {"RunModal 2"}},
      {"WM_SHOW_PLUGIN", Login::kOut, {}, [](window& m) { Send(m, WM_SHOW_PLUGIN); }, {"RunModal 2"}},
      {"WM_SHOW_BIND_NOTICE", Login::kUnbound, {}, [](window& m) { Send(m, WM_SHOW_BIND_NOTICE); }, {"RunModal 101"}},
      {"WM_SHOW_BIND_TIP, not bound", Login::kUnbound, {}, [](window& m) { Send(m, WM_SHOW_BIND_TIP); }, {"Show 104"}},
      {"WM_SHOW_BIND_TIP, bound", Login::kBound, {}, [](window& m) { Send(m, WM_SHOW_BIND_TIP); }, none},
      {"WM_SHOW_BIND_TIP, logged out", Login::kOut, {}, [](window& m) { Send(m, WM_SHOW_BIND_TIP); }, none},
      {"ShowMain hides", Login::kOut, {kPopupAlarmToast, kPopupSettings}, [](window& m) { m.ShowMain(false, false); },
       {"Hide 0"}, false},
      {"ShowMain shows", Login::kOut, {kPopupAbout}, [](window& m) { m.ShowMain(true, false); }, {"Show 4"}},
      {"SendToTray", Login::kOut, {kPopupAbout}, [](window& m) { m.SendToTray(); }, {"Hide 4"}, false},
      {"page min", Login::kOut, {kPopupAbout}, [](window& m) { m.Minimize(); }, {"Hide 4"}, false},
      {"SC_MINIMIZE", Login::kOut, {kPopupAbout}, [](window& m) { Send(m, WM_SYSCOMMAND, SC_MINIMIZE); }, {"Hide 4"},
       false},
      {"WM_MOVE", Login::kOut, {kPopupAbout, kPopupSettings}, [](window& m) { Send(m, WM_MOVE, 0, MAKELPARAM(5, 6)); },
       {"WM_MOVE 4"}, true, true},
      {"WM_SIZE", Login::kOut, {kPopupSettings}, [](window& m) { Send(m, WM_SIZE, SIZE_RESTORED, MAKELPARAM(900, 600)); },
       {"WM_MOVE 0"}, true, true},
      {"Logout", Login::kUnbound, {kPopupSettings, kPopupAbout}, [](window& m) { m.Logout(false, false); },
       {"WM_CLOSE 0", "deleted 0", "WM_CLOSE 4", "deleted 4"}},
      {"WM_USER_CHANGED, bound", Login::kBound, {kPopupSettings}, [](window& m) { Send(m, WM_USER_CHANGED); },
       {"WM_CLOSE 0", "deleted 0"}},
      {"WM_USER_CHANGED, not bound", Login::kUnbound, {kPopupSettings}, [](window& m) { Send(m, WM_USER_CHANGED); },
       none},
      {"WM_LOGIN_CHANGED keeping the session", Login::kUnbound, {kPopupBindNotice, kPopupAbout},
       [](window& m) { Send(m, WM_LOGIN_CHANGED, 0, 1); }, {"WM_CLOSE 101", "deleted 101"}},
      {"WM_LOGIN_CHANGED resetting", Login::kUnbound, {kPopupBindNotice, kPopupAbout},
       [](window& m) { Send(m, WM_LOGIN_CHANGED, 0, 0); }, {"WM_CLOSE 101", "deleted 101", "WM_CLOSE 4", "deleted 4"}},
      {"boss key while the settings are open", Login::kOut, {kPopupSettings},
       [](window& m) { Send(m, WM_HOTKEY, 0, MAKELPARAM(MOD_CONTROL, 'R')); }, none},
      {"boss key", Login::kOut, {kPopupAbout}, [](window& m) { Send(m, WM_HOTKEY, 0, MAKELPARAM(MOD_CONTROL, 'R')); },
       {"Hide 4"}, false},
      {"ShowBindPopup, new", Login::kOut, {},
       [](window& m) { EXPECT_TRUE(m.ShowBindPopup(400, 300, L"http://127.0.0.1/bind", false)); }, {"RunModal 9"}},
      {"ShowBindPopup, open", Login::kOut, {kPopupBindBrowser},
       [](window& m) { EXPECT_TRUE(m.ShowBindPopup(400, 300, L"http://127.0.0.1/bind", false)); }, none},
      {"ShowBindPopup, gate", Login::kOut, {},
       [](window& m) { EXPECT_FALSE(m.ShowBindPopup(400, 300, L"http://127.0.0.1/bind", true)); }, {"RunModal 100"}},
      {"WM_SHOW_LOGIN", Login::kOut, {}, [](window& m) { Send(m, WM_SHOW_LOGIN); }, {"RunModal 100"}},
      {"WM_SHOW_LOGIN while a login is going", Login::kOut, {},
       [](window& m) {
         UserStore::Instance().Session().SetBusy(true);
         Send(m, WM_SHOW_LOGIN);
         UserStore::Instance().Session().SetBusy(false);
       },
       none},
      {"WM_SHOW_GUESTREG", Login::kOut, {}, [](window& m) { Send(m, WM_SHOW_GUESTREG, 5, 6); }, {"RunModal 102"}},
      {"WM_SHOW_BIND", Login::kUnbound, {}, [](window& m) { Send(m, WM_SHOW_BIND); }, {"RunModal 102"}},
      {"WM_SHOW_GUESTREG while one is open", Login::kOut, {kPopupGuestReg},
       [](window& m) { Send(m, WM_SHOW_GUESTREG, 5, 6); }, {"Show 102"}},  // the main window shows, and its pop-up
      {"_windowClose of pop-up 9", Login::kOut, {kPopupBindBrowser, kPopupAbout},
       [](window& m) { m.OnWindowClose(kPopupBrowserIdBase + kPopupBindBrowser); }, {"WM_CLOSE 9", "deleted 9"}},
  };
  for (const WireRow& row : rows) Run(row);
}

TEST_F(PopupWiresTest, TheBindingPopupThatCouldNotBeMadeIsNoSuccess) {
  // The caller of a binding pop-up acts when it opened (the message count is cleared).
  factory_ = std::make_unique<StandInFactory>(std::set<PopupType>{kPopupBindBrowser});
  PopupLog().clear();
  EXPECT_FALSE(main_->ShowBindPopup(400, 300, L"http://127.0.0.1/bind", false));
  EXPECT_TRUE(PopupLog().empty());
}

}  // namespace
}  // namespace ludorax::testing
