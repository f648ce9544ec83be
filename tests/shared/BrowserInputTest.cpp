// Keyboard and mouse rules of the browser host, with real child windows (the control's
// window and a Flash window inside it) and synthetic messages as the main loop sees them.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <windows.h>

#include <memory>
#include <tuple>

#include "shared/Browser.h"
#include "shared/BrowserConstants.h"
#include "tests/fixtures/ScriptedBrowserControl.h"
#include "tests/shared/BrowserTestHarness.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace ludorax {
namespace {

using testing::ScriptedBrowserControl;

// Holds Ctrl down in the thread's key state for the scope.
class CtrlHeld {
 public:
  explicit CtrlHeld(bool held) {
    ::GetKeyboardState(saved_);
    BYTE state[256];
    ::memcpy(state, saved_, sizeof state);
    state[VK_CONTROL] = held ? 0x80 : 0;
    state[VK_LCONTROL] = held ? 0x80 : 0;
    ::SetKeyboardState(state);
  }
  ~CtrlHeld() { ::SetKeyboardState(saved_); }

 private:
  BYTE saved_[256];
};

MSG Message(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
  MSG msg{};
  msg.hwnd = window;
  msg.message = message;
  msg.wParam = wParam;
  msg.lParam = lParam;
  return msg;
}

class BrowserInputTest : public testing::ScriptedBrowserTest {
 protected:
  void SetUp() override {
    ScriptedBrowserTest::SetUp();
    Make(L"http://127.0.0.1:8088/portal/home", 1, false, RECT{10, 10, 260, 210});
    ASSERT_NE(window_, nullptr);
    ::ShowWindow(window_, SW_SHOW);
    ASSERT_NE(control_->Window(), nullptr);
  }

  void SetNotifyWindow() { ::SendMessageW(window_, WM_BROWSER_SETNOTIFY, WPARAM(owner_.Get()), 0); }
};

TEST_F(BrowserInputTest, CtrlKeysOfTheBrowserItselfAreSwallowed) {
  struct Case {
    const char* name;
    bool ctrl;
    WPARAM key;
    bool toOwner;  // sent to a window outside the browser
    bool consumed;
    bool offered;  // reached the control's accelerator handling
  } cases[] = {
      {"Ctrl+A", true, 'A', false, true, false}, {"Ctrl+F", true, 'F', false, true, false},
      {"Ctrl+L", true, 'L', false, true, false}, {"Ctrl+N", true, 'N', false, true, false},
      {"Ctrl+O", true, 'O', false, true, false}, {"Ctrl+P", true, 'P', false, true, false},
      {"Ctrl+C", true, 'C', false, false, true}, {"P", false, 'P', false, false, true},
      {"Ctrl+P elsewhere", true, 'P', true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CtrlHeld ctrl(c.ctrl);
    control_->offeredAccelerators.clear();
    MSG msg = Message(c.toOwner ? owner_.Get() : control_->Window(), WM_KEYDOWN, c.key);
    EXPECT_EQ(browser_->PreTranslateMessage(&msg), c.consumed);
    EXPECT_EQ(!control_->offeredAccelerators.empty(), c.offered);
  }
}

TEST_F(BrowserInputTest, KeysAndWheelsGoToTheControlsAccelerators) {
  struct Case {
    UINT message;
    bool offered;
  } cases[] = {{WM_KEYDOWN, true},     {WM_KEYUP, true},       {WM_SYSKEYDOWN, true}, {WM_SYSKEYUP, true},
               {WM_MOUSEWHEEL, true},  {WM_MOUSEHWHEEL, true}, {WM_CHAR, false},      {WM_MOUSEMOVE, false},
               {WM_LBUTTONUP, false}};
  control_->acceleratorAnswer = S_OK;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    control_->offeredAccelerators.clear();
    // The wheel point lies inside the control's window (screen coordinates).
    RECT screen{};
    ::GetWindowRect(control_->Window(), &screen);
    MSG msg = Message(control_->Window(), c.message, 'X', MAKELPARAM(screen.left + 5, screen.top + 5));
    EXPECT_EQ(browser_->PreTranslateMessage(&msg), c.offered);
    EXPECT_EQ(control_->offeredAccelerators.size(), c.offered ? 1u : 0u);
  }
  control_->acceleratorAnswer = S_FALSE;
  MSG msg = Message(control_->Window(), WM_KEYDOWN, VK_F5);
  EXPECT_FALSE(browser_->PreTranslateMessage(&msg));  // offered, but the control did not take it
}

TEST_F(BrowserInputTest, ButtonPressesAreReportedToTheMouseNotifyWindow) {
  MSG left = Message(control_->Window(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 4));
  EXPECT_FALSE(browser_->PreTranslateMessage(&left));
  EXPECT_THAT(owner_.TakeMessages(), IsEmpty());  // no mouse-notify window yet

  SetNotifyWindow();
  EXPECT_EQ(browser_->GetMouseNotifyWindow(), owner_.Get());
  for (UINT message : {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_XBUTTONDOWN, WM_MBUTTONDOWN, WM_LBUTTONUP}) {
    MSG msg = Message(control_->Window(), message, 0x20, MAKELPARAM(3, 4));
    browser_->PreTranslateMessage(&msg);
  }
  auto messages = owner_.TakeMessages();
  std::vector<std::tuple<UINT, WPARAM, LPARAM>> seen;
  for (const MSG& m : messages) seen.emplace_back(m.message, m.wParam, m.lParam);
  const auto press = std::make_tuple(WM_BROWSER_MOUSEDOWN, WPARAM(0x20), LPARAM(MAKELPARAM(3, 4)));
  EXPECT_THAT(seen, ElementsAre(press, press, press));  // left, right and X; not middle, not a release

  ::SendMessageW(window_, WM_BROWSER_SETNOTIFY, 0, 0);  // zero changes nothing
  EXPECT_EQ(browser_->GetMouseNotifyWindow(), owner_.Get());
}

TEST_F(BrowserInputTest, FlashClicksAreForwardedInTheFlashWindowsCoordinates) {
  SetNotifyWindow();
  HWND flash = control_->AddFlashWindow(RECT{20, 30, 120, 130});
  ASSERT_NE(flash, nullptr);
  std::vector<std::tuple<int, bool, int, int>> forwarded;
  browser_->SetMouseKinds({kMouseLeft, kMouseRight});
  browser_->SetMouseHandler([&](int kind, bool down, int x, int y) { forwarded.emplace_back(kind, down, x, y); });

  struct Case {
    const char* name;
    HWND target;
    UINT message;
    POINT at;  // in the target's client coordinates
    bool consumed;
    std::vector<std::tuple<int, bool, int, int>> expected;
  } cases[] = {
      {"right press on Flash", flash, WM_RBUTTONDOWN, {5, 6}, true, {{kMouseRight, true, 5, 6}}},
      {"right release on Flash", flash, WM_RBUTTONUP, {5, 6}, true, {{kMouseRight, false, 5, 6}}},
      {"left release on Flash", flash, WM_LBUTTONUP, {5, 6}, false, {{kMouseLeft, false, 5, 6}}},
      {"left press on the edge", flash, WM_LBUTTONDOWN, {100, 100}, false, {{kMouseLeft, true, 100, 100}}},
      {"middle is not wanted", flash, WM_MBUTTONDOWN, {5, 6}, false, {}},
      {"press beside Flash", control_->Window(), WM_LBUTTONDOWN, {150, 5}, false, {}},
      {"right press in the control window over Flash", control_->Window(), WM_RBUTTONDOWN, {25, 36}, true,
       {{kMouseRight, true, 5, 6}}},
      {"right press beside Flash", control_->Window(), WM_RBUTTONDOWN, {150, 5}, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    forwarded.clear();
    MSG msg = Message(c.target, c.message, 0, MAKELPARAM(c.at.x, c.at.y));
    EXPECT_EQ(browser_->PreTranslateMessage(&msg), c.consumed);
    EXPECT_EQ(forwarded, c.expected);
  }
}

TEST_F(BrowserInputTest, WheelTurnsOutsideTheBrowserGoToTheMouseNotifyWindow) {
  SetNotifyWindow();
  RECT inside{};
  ::GetWindowRect(control_->Window(), &inside);
  struct Case {
    UINT message;
    POINT screen;
    UINT expected;  // 0: nothing posted
  } cases[] = {
      {WM_MOUSEWHEEL, {inside.left + 5, inside.top + 5}, 0},
      {WM_MOUSEWHEEL, {2, 2}, WM_BROWSER_WHEEL},
      {WM_MOUSEHWHEEL, {2, 2}, WM_BROWSER_HWHEEL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    const LPARAM at = MAKELPARAM(c.screen.x, c.screen.y);
    MSG msg = Message(control_->Window(), c.message, MAKEWPARAM(0, WHEEL_DELTA), at);
    browser_->PreTranslateMessage(&msg);
    auto messages = owner_.TakeMessages();
    if (!c.expected) {
      EXPECT_THAT(messages, IsEmpty());
    } else {
      ASSERT_EQ(messages.size(), 1u);
      EXPECT_EQ(messages[0].message, c.expected);
      EXPECT_EQ(messages[0].wParam, MAKEWPARAM(0, WHEEL_DELTA));
      EXPECT_EQ(messages[0].lParam, at);
    }
  }
}

TEST_F(BrowserInputTest, TheMainLoopOffersMessagesToEveryLiveBrowser) {
  auto second = std::make_unique<Browser>();
  RECT rect{0, 0, 50, 50};
  HWND secondWindow = second->Create(owner_.Get(), &rect, L"", 2, true);
  ScriptedBrowserControl* secondControl = controls_.Last();
  ASSERT_NE(secondControl->Window(), nullptr);
  CtrlHeld ctrl(true);
  MSG msg = Message(secondControl->Window(), WM_KEYDOWN, 'P');
  EXPECT_TRUE(Browser::PreTranslateForAll(&msg));
  MSG unrelated = Message(owner_.Get(), WM_KEYDOWN, 'P');
  EXPECT_FALSE(Browser::PreTranslateForAll(&unrelated));
  second.reset();
  EXPECT_FALSE(::IsWindow(secondWindow));
  msg.hwnd = secondWindow;
  EXPECT_FALSE(Browser::PreTranslateForAll(&msg));
}

}  // namespace
}  // namespace ludorax
