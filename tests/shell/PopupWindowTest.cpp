// The page pop-ups as windows on the display: where the shipped factory puts them, the
// binding pop-up that a portal page opens and its browser's page commands, and a page
// that closes its own pop-up. Browsers get scripted controls.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "shared/BrowserConstants.h"
#include "shared/BrowserEventMsg.h"
#include "shared/Holders.h"
#include "shared/WindowHelpers.h"
#include "shell/BasePopDialog.h"
#include "shell/MainWindow.h"
#include "shell/PageCommandConstants.h"
#include "shell/PopupForwarding.h"
#include "shell/PopupManager.h"
#include "shell/PopupWindow.h"
#include "tests/fixtures/ScriptedBrowserControl.h"
#include "tests/shared/MessagePump.h"
#include "tests/shell/ModalScript.h"
#include "tests/shell/PageProbe.h"
#include "tests/shell/PopupStandIn.h"
#include "tests/shell/PopupTestPortal.h"

namespace ludorax::testing {
namespace {

constexpr wchar_t kPortal[] = L"portal.test";
constexpr wchar_t kHomePage[] = L"http://www.portal.test/home";

SIZE SizeOf(HWND window) {
  const RECT r = WindowRectOf(window);
  return SIZE{r.right - r.left, r.bottom - r.top};
}

// Whether the window's rectangle is centred on the other's (to the pixel that integer
// halves lose).
bool CentredOn(HWND window, HWND on) {
  const RECT w = WindowRectOf(window);
  const RECT o = WindowRectOf(on);
  const auto withinOne = [](LONG a, LONG b) { return a - b <= 1 && b - a <= 1; };
  return withinOne(w.left + w.right, o.left + o.right) && withinOne(w.top + w.bottom, o.top + o.bottom);
}

class PopupWindowTest : public PopupMainWindowTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(ole_.Result()));
    PopupMainWindowTest::SetUp();
  }

  void TearDown() override {
    CloseAllPopups();
    PopupMainWindowTest::TearDown();
  }

  // The home view shows a portal page, as the tabs would have made it.
  ScriptedBrowserControl* AdoptPortalHomeView() {
    main_->SetPortalDomainForTest(kPortal);
    auto home = std::make_unique<Browser>();
    RECT rect{0, 0, 200, 100};
    home->Create(main_->Handle(), &rect, L"", kHomeViewBrowserId, true);
    ScriptedBrowserControl* control = controls_.Last();
    control->location = kHomePage;
    std::vector<TabRecord> tabs(1);
    tabs[0].tabId = kHomeTabBrowserId;
    main_->AdoptViewsForTest(std::move(home), std::move(tabs), kHomeTabBrowserId);
    return control;
  }

  OleInit ole_;
  ScopedScriptedControls controls_;
};

TEST_F(PopupWindowTest, PagePopupsAreMadeHiddenWhereTheirTypeBelongs) {
  PopupManager& popups = PopupManager::Instance();
  HWND mainWindow = main_->Handle();
  BasePopDialog* settings = popups.Find(kPopupSettings, true);
  ASSERT_NE(nullptr, settings);
  HWND settingsWindow = settings->Handle();
  EXPECT_FALSE(::IsWindowVisible(settingsWindow));
  EXPECT_EQ(560, SizeOf(settingsWindow).cx);
  EXPECT_EQ(420, SizeOf(settingsWindow).cy);
  EXPECT_TRUE(CentredOn(settingsWindow, mainWindow));
  EXPECT_EQ(mainWindow, ::GetWindow(settingsWindow, GW_OWNER));
  EXPECT_EQ(0x86000000u, static_cast<DWORD>(::GetWindowLongW(settingsWindow, GWL_STYLE)) & 0xFFFF0000u);
  EXPECT_EQ(0, ::GetWindowLongW(settingsWindow, GWL_EXSTYLE) & (WS_EX_TOPMOST | WS_EX_TOOLWINDOW));

  // The toast: topmost at the bottom-right of the primary work area, owned by the main window.
  BasePopDialog* toast = popups.Find(kPopupAlarmToast, true);
  ASSERT_NE(nullptr, toast);
  HWND toastWindow = toast->Handle();
  EXPECT_FALSE(::IsWindowVisible(toastWindow));
  RECT work{};
  ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  const RECT toastRect = WindowRectOf(toastWindow);
  EXPECT_EQ(work.right - work.left - 300, toastRect.left);
  EXPECT_EQ(work.bottom - work.top - 180, toastRect.top);
  EXPECT_EQ(300, toastRect.right - toastRect.left);
  EXPECT_EQ(180, toastRect.bottom - toastRect.top);
  EXPECT_NE(0, ::GetWindowLongW(toastWindow, GWL_EXSTYLE) & WS_EX_TOPMOST);
  EXPECT_EQ(mainWindow, ::GetWindow(toastWindow, GW_OWNER));

  // While pop-up 9 is open, a page pop-up made then belongs to it.
  BasePopDialog* bind = popups.Find(kPopupBindBrowser, true);
  ASSERT_NE(nullptr, bind);
  BasePopDialog* about = popups.Find(kPopupAbout, true);
  ASSERT_NE(nullptr, about);
  EXPECT_EQ(bind->Handle(), ::GetWindow(about->Handle(), GW_OWNER));
  EXPECT_TRUE(CentredOn(about->Handle(), mainWindow));
}

TEST_F(PopupWindowTest, APortalPageOpensTheBindingPopupModallyAndItsBrowserSpeaksForIt) {
  AdoptPortalHomeView();
  HWND mainWindow = main_->Handle();
  HWND popup = nullptr;
  ScriptedBrowserControl* popupControl = nullptr;
  const auto popupSize = [&popup] { return SizeOf(popup); };
  ModalScript script({
      // The home view's "_popup_top:400,300": pop-up 9 at 400 × 300, centred, modal.
      [&] {
        BasePopDialog* dialog = PopupManager::Instance().Find(kPopupBindBrowser, false);
        if (!dialog || !::IsWindowVisible(dialog->Handle())) return false;
        popup = dialog->Handle();
        popupControl = controls_.Last();
        EXPECT_EQ(400, popupSize().cx);
        EXPECT_EQ(300, popupSize().cy);
        EXPECT_TRUE(CentredOn(popup, mainWindow));
        EXPECT_FALSE(::IsWindowEnabled(mainWindow));
        EXPECT_TRUE(popupControl->HasCall(L"Navigate2 http://www.portal.test/bind?a=1"));
        // A second one only navigates, sizes and centres the open pop-up.
        PostBrowserEvent(mainWindow, kHomeViewBrowserId, L"_popup_top:500,350", L"http://www.portal.test/bind?b=2");
        return true;
      },
      [&] {
        if (popupSize().cx != 500) return false;
        EXPECT_EQ(350, popupSize().cy);
        EXPECT_TRUE(CentredOn(popup, mainWindow));
        EXPECT_EQ(popupControl, controls_.Last());  // the same browser
        EXPECT_TRUE(popupControl->HasCall(L"Navigate2 http://www.portal.test/bind?b=2"));
        // Its browser keeps the margins it has in the design size (2, 32, 2, 2).
        RECT browser = WindowRectOf(::GetParent(popupControl->Window()));
        ::MapWindowPoints(nullptr, popup, reinterpret_cast<POINT*>(&browser), 2);
        EXPECT_EQ(2, browser.left);
        EXPECT_EQ(32, browser.top);
        EXPECT_EQ(500 - 2, browser.right);
        EXPECT_EQ(350 - 2, browser.bottom);
        // A portal-only command from its browser while it shows another site is refused.
        popupControl->location = L"http://elsewhere.test/page";
        InvokeClient(popupControl, L"http://www.portal.test/c", L"_popup:300,200");
        return true;
      },
      [&] {
        PumpFor(200);
        EXPECT_EQ(500, popupSize().cx);
        popupControl->location = L"http://www.portal.test/bind?b=2";
        InvokeClient(popupControl, L"http://www.portal.test/c", L"_popup:300,200");
        return true;
      },
      [&] {
        if (popupSize().cx != 300) return false;
        EXPECT_EQ(200, popupSize().cy);
        // Its page closes it.
        InvokeClient(popupControl, L"", L"_windowClose");
        return true;
      },
  });
  ASSERT_TRUE(PostBrowserEvent(mainWindow, kHomeViewBrowserId, L"_popup_top:400,300", L"http://www.portal.test/bind?a=1"));
  // The modal run ends when the page has closed the pop-up.
  ASSERT_TRUE(PumpUntil([&] { return script.Done() && popup && !::IsWindow(popup); }, 20000));
  PumpFor(100);
  EXPECT_TRUE(::IsWindowEnabled(mainWindow));
  EXPECT_TRUE(PopupManager::Instance().Types().empty());
}

TEST_F(PopupWindowTest, ShowSetupRunsTheSettingsPageModallyCentredOnTheMainWindow) {
  HWND mainWindow = main_->Handle();
  HWND popup = nullptr;
  ModalScript script({
      [&] {
        BasePopDialog* dialog = PopupManager::Instance().Find(kPopupSettings, false);
        if (!dialog || !::IsWindowVisible(dialog->Handle())) return false;
        popup = dialog->Handle();
        EXPECT_TRUE(CentredOn(popup, mainWindow));
        EXPECT_FALSE(::IsWindowEnabled(mainWindow));
        PumpFor(200);  // drawn
        // The dark title bar, the tabs' column and the light page beside it.
        EXPECT_EQ(RGB(0x1d, 0x26, 0x36), ClientPixel(popup, 280, 4));
        EXPECT_EQ(RGB(0xe6, 0xea, 0xf1), ClientPixel(popup, 10, 300));
        EXPECT_EQ(RGB(0xf4, 0xf6, 0xfa), ClientPixel(popup, 400, 300));
        ClickAt(popup, 542, 16);  // its close mark
        return true;
      },
  });
  EXPECT_EQ(L"0", CallWindowFunction(*main_, "showSetup", {}));  // returns when the modal run ends
  EXPECT_TRUE(script.Done());
  EXPECT_FALSE(::IsWindow(popup));
  EXPECT_TRUE(::IsWindowEnabled(mainWindow));
  EXPECT_TRUE(PopupManager::Instance().Types().empty());
}

TEST_F(PopupWindowTest, ThePageClosesItsPopupWithViewClose) {
  ASSERT_TRUE(LogInTestUser());  // the test page's type opens for a logged-in user only
  PopupManager& popups = PopupManager::Instance();
  BasePopDialog* dialog = popups.Find(kCloseTestPopupType, true);
  ASSERT_NE(nullptr, dialog);
  HWND popup = dialog->Handle();
  dialog->Show(true);
  PumpFor(100);
  const LPARAM at = MAKELPARAM(kCloseTestPoint.x, kCloseTestPoint.y);
  ::SendMessageW(popup, WM_MOUSEMOVE, 0, at);
  ::SendMessageW(popup, WM_LBUTTONDOWN, MK_LBUTTON, at);
  ::SendMessageW(popup, WM_LBUTTONUP, 0, at);
  EXPECT_TRUE(PumpUntil([popup] { return !::IsWindow(popup); }, 5000));
  EXPECT_TRUE(popups.Types().empty());
}

TEST(PopupForwardingTest, ABrowserEventThatCannotGoOnIsFreedOnce) {
  // No main window: the record a pop-up's browser posted is taken and freed by the pop-up.
  ASSERT_EQ(nullptr, FindMainWindow());
  struct MessageWindow {
    HWND hwnd = ::CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ~MessageWindow() { ::DestroyWindow(hwnd); }
  } receiver;
  ASSERT_TRUE(PostBrowserEvent(receiver.hwnd, kPopupBrowserIdBase + kPopupAbout, L"_windowClose", L""));
  MSG msg{};
  ASSERT_TRUE(::PeekMessageW(&msg, receiver.hwnd, WM_BROWSER_EVENT, WM_BROWSER_EVENT, PM_REMOVE));
  EXPECT_TRUE(ForwardToMainWindow(msg.message, msg.wParam, msg.lParam));
  EXPECT_EQ(nullptr, TakeBrowserEvent(msg.wParam));  // already freed: not the caller's any more
}

}  // namespace
}  // namespace ludorax::testing
