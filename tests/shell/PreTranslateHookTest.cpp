// The main program's message-loop hook in this process: a main window on the shipped page
// with scripted home views, and messages offered to the hook as the loop offers them.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "accounts/UserSession.h"
#include "accounts/UserStore.h"
#include "shared/Holders.h"
#include "shell/BoxWindowClass.h"
#include "shell/MainWindow.h"
#include "shell/MainWindowMessages.h"
#include "shell/PreTranslateHook.h"
#include "tests/fixtures/ScriptedBrowserControl.h"
#include "tests/shared/MessagePump.h"
#include "tests/shell/PageProbe.h"
#include "tests/shell/StartupLoginRequest.h"

namespace ludorax {
namespace {

using testing::KeysHeld;

MSG Message(HWND window, UINT message, WPARAM wParam, LPARAM lParam = 0) {
  MSG msg{};
  msg.hwnd = window;
  msg.message = message;
  msg.wParam = wParam;
  msg.lParam = lParam;
  return msg;
}

constexpr LPARAM kAltContext = LPARAM(1) << 29;  // a key pressed with Alt held

class PreTranslateHookTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterBoxWindowClass(::GetModuleHandleW(nullptr), nullptr); }

  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(ole_.Result()));
    main_ = std::make_unique<window>();
    ASSERT_EQ(main_->CreateCentered(900, 600, L"message loop hook under test"), 1);
    ASSERT_TRUE(testing::TakeStartupLoginRequest(main_->Handle()));  // no login window waits for a user
    // The home view and the home tab come from the window's loop, once it has painted.
    ASSERT_TRUE(testing::PumpUntil([this] { return controls_.created.size() == 2u; }, 15000));
  }
  void TearDown() override {
    main_.reset();
    UserStore::Instance().Session().Logout();
    MSG m;
    while (::PeekMessageW(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
  }

  OleInit ole_;
  testing::ScopedScriptedControls controls_;
  std::unique_ptr<window> main_;
};

TEST_F(PreTranslateHookTest, AcceleratorsThenTheRefreshKeyThenTheEmbeddedBrowsers) {
  HWND mainHandle = main_->Handle();
  testing::ScriptedBrowserControl* homeTab = controls_.created[1].Get();
  homeTab->acceleratorAnswer = S_OK;  // the page takes every key it is offered

  {
    // Alt+/ and Alt+? are the accelerator table's: taken there, never reaching a page.
    KeysHeld alt({VK_MENU, VK_LMENU});
    MSG slash = Message(mainHandle, WM_SYSKEYDOWN, VK_OEM_2, kAltContext);
    EXPECT_EQ(PreTranslateHook(&slash), 1);
    KeysHeld shift({VK_MENU, VK_LMENU, VK_SHIFT, VK_LSHIFT});
    MSG question = Message(homeTab->Window(), WM_SYSKEYDOWN, VK_OEM_2, kAltContext);
    homeTab->offeredAccelerators.clear();
    EXPECT_EQ(PreTranslateHook(&question), 1);
    EXPECT_TRUE(homeTab->offeredAccelerators.empty());
  }

  // F5 asks the main window for a refresh and still goes on.
  MSG f5 = Message(mainHandle, WM_KEYDOWN, VK_F5);
  EXPECT_EQ(PreTranslateHook(&f5), 0);
  MSG posted{};
  EXPECT_TRUE(::PeekMessageW(&posted, mainHandle, WM_REFRESH_KEY, WM_REFRESH_KEY, PM_REMOVE));
  EXPECT_EQ(posted.wParam, 0u);
  EXPECT_EQ(posted.lParam, 0);

  // A key for a live embedded page is offered to it, and consumed when it takes it.
  homeTab->offeredAccelerators.clear();
  MSG forPage = Message(homeTab->Window(), WM_KEYDOWN, 'A');
  EXPECT_EQ(PreTranslateHook(&forPage), 1);
  EXPECT_EQ(homeTab->offeredAccelerators, std::vector<UINT>{WM_KEYDOWN});
  // A key for the main page is the loop's to translate and dispatch.
  MSG forMainPage = Message(mainHandle, WM_KEYDOWN, 'A');
  EXPECT_EQ(PreTranslateHook(&forMainPage), 0);
  // A page that does not take a key leaves it to the loop too.
  homeTab->acceleratorAnswer = S_FALSE;
  EXPECT_EQ(PreTranslateHook(&forPage), 0);
}

}  // namespace
}  // namespace ludorax
