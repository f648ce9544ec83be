// The browser pop-ups and the bind notices as real windows in this process, made through
// the pop-up manager, in a folder of their own as the program sits in its own: the engine
// and the shipped pages beside it, and the shipped config.xml with its addresses pointed at
// the test's local server. A stand-in main window (the one window class, the configured
// title) records what the pop-ups post to it. Clicks go to the shipped pages' elements;
// what was drawn is read from the windows' pixels.
#include <gtest/gtest.h>

#include "tests/shell/TestPortal.h"  // winsock2 before windows.h

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "accounts/UserSession.h"
#include "accounts/UserStore.h"
#include "shared/BoxStat.h"
#include "shared/BrowserConstants.h"
#include "shared/BrowserEventMsg.h"
#include "shared/ConfigXml.h"
#include "shared/Holders.h"
#include "shared/SystemHelpers.h"
#include "shared/TextHelpers.h"
#include "shared/WindowHelpers.h"
#include "shell/AdNoticeWnd.h"
#include "shell/BindNoticeWnd.h"
#include "shell/BoxApp.h"
#include "shell/BoxWindowClass.h"
#include "shell/MainWindowMessages.h"
#include "shell/PageDom.h"
#include "shell/PopupManager.h"
#include "shell/PopupWindow2.h"
#include "shell/SciterBaseDialog.h"
#include "shell/SciterEngine.h"
#include "tests/fixtures/ScriptedBrowserControl.h"
#include "tests/shared/MessagePump.h"
#include "tests/shell/PageProbe.h"
#include "tests/shell/StandInMain.h"

namespace ludorax {
namespace {

using testing::CallWindowFunction;
using testing::ClickAt;
using testing::LocalTestServer;
using testing::PageAttribute;
using testing::PageText;
using testing::ClientPixel;
using testing::PumpFor;
using testing::PumpUntil;
using testing::StandInMain;
using testing::WindowRectOf;

constexpr wchar_t kMainTitle[] = L"Ludorax pop-up test";
constexpr int64_t kTestUserId = 5151;
constexpr char kToken[] = "TK5151";

LocalTestServer& Server() { return testing::PortalServer(); }

// A picture for the advertisement window: 4 × 4 pixels of one green.
constexpr char kAdPicturePng[] =
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x04\x00\x00\x00\x04\x08\x02"
    "\x00\x00\x00\x26\x93\x09\x29\x00\x00\x00\x10\x49\x44\x41\x54\x78\xda\x63\xd0\xeb\x0e\x87\x23\x06\xe2\x38"
    "\x00\xb7\xb3\x11\x01\x55\xc7\xe9\x54\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82";
constexpr COLORREF kAdPictureColor = RGB(0x2e, 0x8b, 0x57);
constexpr wchar_t kAdPictureFile[] = L"ad-picture.png";

// The shipped configuration, its portal at the local server and its main window titled for
// this test alone.
const auto* const g_portal = ::testing::AddGlobalTestEnvironment(new testing::TestPortal(
    testing::ShippedConfig(kMainTitle), {"/stat/click", "/stat/event"},
    {{kAdPictureFile, std::string(kAdPicturePng, sizeof(kAdPicturePng) - 1)}}));

UserSession& Session() { return UserStore::Instance().Session(); }
PopupManager& Popups() { return PopupManager::Instance(); }

// A child's rectangle in its parent's client coordinates.
RECT ChildRect(HWND child) {
  RECT r = WindowRectOf(child);
  ::MapWindowPoints(nullptr, ::GetParent(child), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

::testing::AssertionResult RectIs(const RECT& actual, int left, int top, int right, int bottom) {
  if (actual.left == left && actual.top == top && actual.right == right && actual.bottom == bottom)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "{" << actual.left << "," << actual.top << "," << actual.right << ","
                                       << actual.bottom << "} is not {" << left << "," << top << "," << right << ","
                                       << bottom << "}";
}

// The close mark at the title bar's right end, and the first button of a notice's row.
void ClickCloseMark(HWND popup) {
  RECT client{};
  ::GetClientRect(popup, &client);
  ClickAt(popup, client.right - 18, 16);
}
void ClickFirstNoticeButton(HWND notice) {
  RECT client{};
  ::GetClientRect(notice, &client);
  ClickAt(notice, 40, client.bottom - 28);
}

// The click statistics the server saw, as "action:code".
std::vector<std::string> ClickStatistics() {
  std::vector<std::string> seen;
  for (const auto& request : Server().RequestsFor("/stat/click")) {
    const std::string& target = request.target;
    const size_t action = target.find("action=");
    const size_t code = target.find("code=");
    if (action == std::string::npos || code == std::string::npos) continue;
    seen.push_back(target.substr(action + 7, target.find('&', action) - action - 7) + ":" + target.substr(code + 5, 8));
  }
  return seen;
}

bool SawClickStatistic(const std::string& actionAndCode) {
  return PumpUntil(
      [&] {
        const auto seen = ClickStatistics();
        return std::find(seen.begin(), seen.end(), actionAndCode) != seen.end();
      },
      5000);
}

class PopupWindowsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    RegisterBoxWindowClass(::GetModuleHandleW(nullptr), nullptr);
    static const bool statisticsStarted = CBoxStat::GetInstance().Start();  // the notices send click statistics
    ASSERT_TRUE(statisticsStarted);
  }

  void SetUp() override {
    Server().ClearRequests();
    main_ = std::make_unique<StandInMain>();
    ASSERT_EQ(1, main_->Create(120, 90, 900, 600, kMainTitle));
    ::ShowWindow(main_->Handle(), SW_SHOW);
    ASSERT_EQ(main_->Handle(), FindMainWindow());
  }

  void TearDown() override {
    BindNoticeWnd::SetTipTimeoutForTest(0);
    Popups().CloseType(kPopupAnyType, true);
    PumpUntil([] { return Popups().Types().empty(); }, 5000);
    main_.reset();
    Session().Logout();
    CBoxApp::Instance()->SetPendingLink(nullptr);
    UserStore::Instance().DeleteAccount(kTestUserId);
    UserStore::Instance().Save();
  }

  void LogIn(const std::string& nickname) {
    const std::string data = "{\"user_id\":\"" + std::to_string(kTestUserId) + "\",\"token\":\"" + kToken +
                             "\",\"username\":\"alice\",\"nickname\":\"" + nickname + "\",\"logintype\":1}";
    ASSERT_TRUE(Session().Login(false, false, data, 0, false));
    ASSERT_TRUE(Session().IsLoggedIn());
  }

  HWND Main() const { return main_->Handle(); }

  // The pop-up of the type, made by the manager; its window handle (the object goes with it).
  static HWND Open(PopupType type) {
    BasePopDialog* dialog = Popups().Find(type, true);
    return dialog ? dialog->Handle() : nullptr;
  }
  template <typename T>
  static T* Existing(PopupType type) {
    return dynamic_cast<T*>(Popups().Find(type, false));
  }

  std::unique_ptr<StandInMain> main_;
};

// ---- The small bind notice (104) ----

TEST_F(PopupWindowsTest, SmallNoticeSitsAtTheBottomRightOfItsParentAndFollowsAMove) {
  LogIn("Nick");
  Popups().ShowSmallBindNotice();
  BindNoticeWnd* notice = Existing<BindNoticeWnd>(kPopupBindTip);
  ASSERT_NE(nullptr, notice);
  HWND tip = notice->Handle();
  EXPECT_TRUE(::IsWindowVisible(tip));
  EXPECT_EQ(Main(), ::GetParent(tip));
  // 300 × 160 (configuration rectangle 4) in the corner of the main window's client area.
  EXPECT_TRUE(RectIs(WindowRectOf(tip), 120 + 900 - 300, 90 + 600 - 160, 120 + 900, 90 + 600));
  EXPECT_TRUE(SawClickStatistic("show:03001041"));

  // The main window moves and tells the pop-ups with its WM_MOVE's parameters.
  ::SetWindowPos(Main(), nullptr, 200, 150, 800, 500, SWP_NOZORDER | SWP_NOACTIVATE);
  Popups().FollowMain(0, MAKELPARAM(200, 150));
  PumpFor(100);
  EXPECT_TRUE(RectIs(WindowRectOf(tip), 200 + 800 - 300, 150 + 500 - 160, 200 + 800, 150 + 500));
}

TEST_F(PopupWindowsTest, SmallNoticeClosesWhenItsTimeEndsAndShowingItAgainStartsTheTimeAfresh) {
  LogIn("Nick");
  BindNoticeWnd::SetTipTimeoutForTest(1500);
  Popups().ShowSmallBindNotice();
  BindNoticeWnd* notice = Existing<BindNoticeWnd>(kPopupBindTip);
  ASSERT_NE(nullptr, notice);
  HWND tip = notice->Handle();
  PumpFor(1000);
  Popups().ShowSmallBindNotice();  // the same notice, shown again
  PumpFor(1000);                   // 2 s after the first show, 1 s after the second
  ASSERT_TRUE(::IsWindow(tip));
  EXPECT_TRUE(::IsWindowVisible(tip));
  EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(tip); }, 5000));
  EXPECT_TRUE(Popups().Types().empty());
}

struct BindButtonCase {
  const char* name;
  bool loggedIn;
  uint8_t bound;
  int bindStatus;
  std::vector<UINT> toMain;
};

TEST_F(PopupWindowsTest, SmallNoticesBindButtonOpensTheBindingRoadAndCloses) {
  const BindButtonCase cases[] = {
      {"unbound, notice first", true, 0, 1, {WM_SHOW_BIND_NOTICE}},
      {"unbound", true, 0, 2, {WM_SHOW_BIND}},
      {"bound", true, 1, 2, {}},
      {"nobody logged in", false, 0, 1, {}},
  };
  for (const BindButtonCase& c : cases) {
    SCOPED_TRACE(c.name);
    Session().Logout();
    if (c.loggedIn) LogIn("Nick");
    Session().Current().bound = c.bound;
    Session().Current().bindStatus = c.bindStatus;
    main_->posted.clear();
    Server().ClearRequests();
    Popups().ShowSmallBindNotice();
    HWND tip = Existing<BindNoticeWnd>(kPopupBindTip)->Handle();
    PumpFor(50);
    ClickFirstNoticeButton(tip);
    EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(tip); }, 3000));
    PumpFor(50);
    EXPECT_EQ(c.toMain, main_->posted);
    EXPECT_TRUE(SawClickStatistic("ludorax_click:03001041"));
  }
}

// ---- The big bind notice (101) ----

TEST_F(PopupWindowsTest, BigNoticeIsMadeHiddenCentredOnItsOwnerWithTheNickname) {
  LogIn("Nick");
  HWND notice = Open(kPopupBindNotice);
  ASSERT_TRUE(::IsWindow(notice));
  EXPECT_FALSE(::IsWindowVisible(notice));
  EXPECT_EQ(Main(), ::GetParent(notice));
  // 360 × 220 (configuration rectangle 3), centred on the main window.
  const int left = 120 + 900 / 2 - 360 / 2;
  const int top = 90 + 600 / 2 - 220 / 2;
  EXPECT_TRUE(RectIs(WindowRectOf(notice), left, top, left + 360, top + 220));
  EXPECT_EQ(L"平台账号：Nick", PageText(notice, "#ptusername"));
  PumpFor(100);
  EXPECT_TRUE(::IsWindow(notice));
  EXPECT_TRUE(main_->posted.empty());

  // With the browser pop-up open, that is its owner.
  Popups().CloseType(kPopupBindNotice, false);
  ASSERT_TRUE(PumpUntil([&] { return !::IsWindow(notice); }, 3000));
  HWND browserPopup = Open(kPopupBindBrowser);
  notice = Open(kPopupBindNotice);
  ASSERT_TRUE(::IsWindow(notice));
  EXPECT_EQ(browserPopup, ::GetParent(notice));
}

TEST_F(PopupWindowsTest, BigNoticeForAUserWithoutANicknameClosesAndAsksForTheBindingWindow) {
  LogIn("");
  HWND notice = Open(kPopupBindNotice);
  EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(notice); }, 3000));
  PumpFor(50);
  EXPECT_EQ(std::vector<UINT>{WM_SHOW_BIND}, main_->posted);
  EXPECT_TRUE(SawClickStatistic("ludorax_click:03001051"));
}

TEST_F(PopupWindowsTest, NoticePageFunctionsAnswerByNameAndArgumentCount) {
  LogIn("Nick");
  Open(kPopupBindNotice);
  BindNoticeWnd* notice = Existing<BindNoticeWnd>(kPopupBindNotice);
  ASSERT_NE(nullptr, notice);
  HWND window = notice->Handle();
  struct Case {
    const char* name;
    std::vector<std::wstring> arguments;
    std::wstring answer;
  };
  const Case cases[] = {
      {"get_box_version", {}, L"3000"},
      {"gettoken", {}, L"TK5151"},
      {"notprompt", {}, L"0"},
      {"userstat", {L"x"}, L"0"},
      {"userstat", {}, L"(unhandled)"},
      {"loginok", {L"a", L"b"}, L"(unhandled)"},
      {"debug", {L"a"}, L"(unhandled)"},
      {"bind_account", {L"a"}, L"(unhandled)"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.answer, CallWindowFunction(*notice, c.name, c.arguments)) << c.name;
  EXPECT_TRUE(SawClickStatistic("ludorax_click:03001050"));
  PumpFor(100);
  ASSERT_TRUE(::IsWindow(window));  // nothing of that closed it
  EXPECT_TRUE(main_->posted.empty());

  // With three arguments the third is the user's new record: the user changes, the notice closes.
  EXPECT_EQ(L"0", CallWindowFunction(*notice, "loginok", {L"a", L"b", L"{\"username\":\"bob\",\"token\":\"TK2\",\"hash\":\"H\"}"}));
  EXPECT_EQ("bob", Session().GetUserName());
  EXPECT_EQ("TK2", Session().GetToken());
  EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(window); }, 3000));
}

// ---- The browser pop-ups (9, 10, 12, 14) ----

TEST_F(PopupWindowsTest, BrowserPopupIsMadeHiddenOffTheMainWindowsCentre) {
  struct Case {
    PopupType type;
    int width, height;
  };
  for (const Case& c : {Case{kPopupBindBrowser, 640, 480}, Case{kPopupPartnerSignIn14, 600, 460}}) {
    SCOPED_TRACE(c.type);
    HWND popup = Open(c.type);
    ASSERT_TRUE(::IsWindow(popup));
    EXPECT_FALSE(::IsWindowVisible(popup));
    EXPECT_EQ(Main(), ::GetParent(popup));
    const int left = 120 + 900 / 2 - c.width / 2 - 96;
    const int top = 90 + 600 / 2 - c.height / 2 + 100;
    EXPECT_TRUE(RectIs(WindowRectOf(popup), left, top, left + c.width, top + c.height));
    EXPECT_NE(nullptr, FindPageElement(popup, "#title-text"));  // its page is loaded
  }
}

TEST_F(PopupWindowsTest, BrowserPopupsBrowserHasItsIdAndKeepsItsMarginsWhenResized) {
  testing::ScopedScriptedControls controls;
  HWND popup = Open(kPopupBindBrowser);
  popupWindow2* dialog = Existing<popupWindow2>(kPopupBindBrowser);
  ASSERT_NE(nullptr, dialog);
  ASSERT_TRUE(dialog->Navigate(L"http://example.com/pay"));
  HWND browser = dialog->BrowserWindow();
  ASSERT_TRUE(::IsWindow(browser));
  EXPECT_EQ(popup, ::GetParent(browser));
  EXPECT_TRUE(RectIs(ChildRect(browser), 2, 32, 638, 478));  // configuration rectangle 9

  ::SetWindowPos(popup, nullptr, 0, 0, 400, 300, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  EXPECT_TRUE(RectIs(ChildRect(browser), 2, 32, 398, 298));

  // Its page events reach the main window as those of browser 10009.
  ASSERT_NE(nullptr, controls.Last());
  controls.Last()->FireTitleChange(L"Pay");
  ASSERT_TRUE(PumpUntil([&] { return !main_->events.empty(); }, 3000));
  EXPECT_EQ(10009, main_->events[0].browserId);
  EXPECT_EQ(L"Pay", main_->events[0].value);

  // So do the global hotkeys while it has the focus.
  ::PostMessageW(popup, WM_HOTKEY, 7, 0);
  EXPECT_TRUE(PumpUntil([&] { return !main_->posted.empty(); }, 3000));
  EXPECT_EQ(std::vector<UINT>{WM_HOTKEY}, main_->posted);
}

TEST_F(PopupWindowsTest, BrowserPopupsFirstUrlCarriesTheTokenOnlyOnAPortalAddress) {
  LogIn("Nick");
  struct Case {
    PopupType type;
    std::wstring url;
    bool withToken;
  };
  const Case cases[] = {
      {kPopupBindBrowser, Server().BaseUrlW() + L"/portal/pay", true},
      {kPopupPartnerSignIn10, L"http://example.com/portal/pay", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(WideToUtf8(c.url));
    testing::ScopedScriptedControls controls;
    Open(c.type);
    ASSERT_TRUE(Existing<popupWindow2>(c.type)->Navigate(c.url));
    ASSERT_NE(nullptr, controls.Last());
    ASSERT_FALSE(controls.Last()->navigations.empty());
    const std::wstring navigated = controls.Last()->navigations.back().url;
    EXPECT_EQ(0u, navigated.find(c.url));
    EXPECT_EQ(c.withToken, navigated.find(L"TK5151") != std::wstring::npos) << WideToUtf8(navigated);
    Popups().CloseType(c.type, false);
    PumpUntil([&] { return Popups().Types().empty(); }, 3000);
  }
}

TEST_F(PopupWindowsTest, BrowserPopupTakesItsPagesTitleAndIcon) {
  testing::ScopedScriptedControls controls;
  HWND popup = Open(kPopupBindBrowser);
  popupWindow2* dialog = Existing<popupWindow2>(kPopupBindBrowser);
  ASSERT_TRUE(dialog->Navigate(L"about:blank"));
  const std::wstring shippedIcon = PageAttribute(popup, "#title-icon", "src");

  dialog->SetTitle(L"充值");
  wchar_t text[64] = {};
  ::GetWindowTextW(popup, text, 64);
  EXPECT_STREQ(L"充值", text);
  EXPECT_EQ(L"充值", PageText(popup, "#title-text"));

  // A page on disk names no web icon: the shipped one stays.
  controls.Last()->location = L"file:///C:/page.html";
  dialog->OnPageLoaded();
  EXPECT_EQ(shippedIcon, PageAttribute(popup, "#title-icon", "src"));
  controls.Last()->location = L"http://example.com/pay/index.html";
  dialog->OnPageLoaded();
  EXPECT_EQ(L"http://example.com/favicon.ico", PageAttribute(popup, "#title-icon", "src"));
}

// ---- Every pop-up's close mark (view.close()) ----

TEST_F(PopupWindowsTest, CloseMarkClosesThePopupAsItsOwnerAsks) {
  LogIn("Nick");
  for (const PopupType type : {kPopupBindTip, kPopupBindNotice, kPopupBindBrowser, kPopupPartnerSignIn12}) {
    SCOPED_TRACE(type);
    HWND popup = Open(type);
    ASSERT_TRUE(::IsWindow(popup));
    Popups().Find(type, false)->Show(true);
    PumpFor(50);
    ClickCloseMark(popup);
    EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(popup); }, 3000));
    EXPECT_TRUE(Popups().Types().empty());
  }
  EXPECT_TRUE(main_->posted.empty());
}

// ---- What they look like ----

constexpr COLORREF kTitleBar = RGB(0x1d, 0x26, 0x36);
constexpr COLORREF kNoticePanel = RGB(0xf4, 0xf6, 0xfa);
constexpr COLORREF kButton = RGB(0xff, 0xb4, 0x2e);

// How many pixels of a row, between two columns, have the colour.
int CountInRow(HWND window, int y, int from, int to, COLORREF color) {
  int count = 0;
  for (int x = from; x < to; ++x) count += ClientPixel(window, x, y) == color;
  return count;
}

// Orange-brown letters (smoothed or not) on the light panel.
bool IsOrangeInk(COLORREF color) {
  const int r = GetRValue(color), g = GetGValue(color), b = GetBValue(color);
  return r > g + 40 && g > b + 20;
}

TEST_F(PopupWindowsTest, NoticesAndTheBrowserFrameAreDrawnAsDesigned) {
  LogIn("Nick");
  for (const PopupType type : {kPopupBindNotice, kPopupBindTip}) {
    SCOPED_TRACE(type);
    HWND notice = Open(type);
    Popups().Find(type, false)->Show(true);
    PumpFor(200);
    RECT client{};
    ::GetClientRect(notice, &client);
    ASSERT_GT(client.right, 0);
    // The title bar, with its text in light letters; the light panel below it.
    EXPECT_EQ(kTitleBar, ClientPixel(notice, client.right / 2, 4));
    EXPECT_GT(CountInRow(notice, 16, 30, client.right - 40, kTitleBar), 0);
    EXPECT_LT(CountInRow(notice, 16, 30, 120, kTitleBar), 90);  // the title's letters
    EXPECT_EQ(kNoticePanel, ClientPixel(notice, client.right - 4, 40));
    // The bind button: an orange box at the left of the bottom row, with dark letters.
    const int buttonRow = client.bottom - 28;
    EXPECT_EQ(kButton, ClientPixel(notice, 20, buttonRow));
    EXPECT_GT(CountInRow(notice, buttonRow, 18, 120, kButton), 40);
    EXPECT_LT(CountInRow(notice, buttonRow, 18, 120, kButton), 102);
    EXPECT_EQ(kNoticePanel, ClientPixel(notice, 12, buttonRow));
    if (type == kPopupBindNotice) {
      // The account line in orange letters.
      int orange = 0;
      for (int y = 60; y < 140; ++y)
        for (int x = 18; x < 200; ++x) orange += IsOrangeInk(ClientPixel(notice, x, y));
      EXPECT_GT(orange, 10);
    }
    Popups().CloseType(type, false);
    PumpUntil([&] { return !::IsWindow(notice); }, 3000);
  }

  testing::ScopedScriptedControls controls;
  HWND popup = Open(kPopupBindBrowser);
  popupWindow2* dialog = Existing<popupWindow2>(kPopupBindBrowser);
  dialog->Navigate(L"about:blank");
  dialog->Show(true);
  PumpFor(200);
  // The frame round the browser: the title bar and a 2-pixel edge on the other sides.
  for (const POINT at : {POINT{320, 4}, POINT{320, 30}, POINT{0, 240}, POINT{1, 240}, POINT{638, 240},
                         POINT{639, 240}, POINT{320, 478}, POINT{320, 479}}) {
    EXPECT_EQ(kTitleBar, ClientPixel(popup, at.x, at.y)) << at.x << "," << at.y;
  }
  // The corners are rounded off the window.
  UniqueRegion region(::CreateRectRgn(0, 0, 0, 0));
  ASSERT_NE(ERROR, ::GetWindowRgn(popup, region.Get()));
  EXPECT_FALSE(::PtInRegion(region.Get(), 0, 0));
  EXPECT_TRUE(::PtInRegion(region.Get(), 320, 240));
}


// ---- The advertisement window (103) ----

constexpr char kAdUrl[] = "http://127.0.0.1/event?gameid=3";

AdRecord Advertisement(int popType, int closeTime, const std::string& mode = "_gogame", const std::string& url = kAdUrl) {
  AdRecord ad;
  ad.id = 7;
  ad.popType = popType;
  ad.closeTime = closeTime;
  ad.title = "Spring event";
  ad.content = "Come and play";
  ad.buttonText = "Play";
  ad.openMode = mode;
  ad.url = url;
  return ad;
}

// The advertisement as the main window shows it: made through the manager, filled while
// hidden, then shown. Its window handle.
HWND ShowAdvertisement(const AdRecord& ad) {
  auto* notice = dynamic_cast<AdNoticeWnd*>(Popups().Find(kPopupAdNotice, true));
  if (!notice) return nullptr;
  notice->ShowCmd(SW_HIDE);
  notice->ShowAd(ad);
  notice->ShowCmd(SW_SHOW);
  return notice->Handle();
}

// The click statistic of that code whose extra text names advertisement 7 and its url
// (the request carries the url's separators percent-coded); the target it came with.
std::string AdStatistic(const std::string& code) {
  std::string seen;
  PumpUntil(
      [&] {
        for (const auto& request : Server().RequestsFor("/stat/click")) {
          const std::string& target = request.target;
          const std::string tail = "&aid=7";
          if (target.find("code=" + code + "&url=") != std::string::npos && target.size() > tail.size() &&
              target.compare(target.size() - tail.size(), tail.size(), tail) == 0) {
            seen = target;
            return true;
          }
        }
        return false;
      },
      5000);
  return seen;
}

TEST_F(PopupWindowsTest, AdWindowIsMadeHiddenAtTheBottomRightOfTheWorkAreaOwnedByNoProgramWindow) {
  HWND ad = Open(kPopupAdNotice);
  ASSERT_TRUE(::IsWindow(ad));
  EXPECT_FALSE(::IsWindowVisible(ad));
  // 300 × 200 (configuration size 111) in the corner.
  const RECT work = PrimaryWorkArea();
  EXPECT_TRUE(RectIs(WindowRectOf(ad), work.right - 300, work.bottom - 200, work.right, work.bottom));
  const LONG_PTR exStyle = ::GetWindowLongPtrW(ad, GWL_EXSTYLE);
  EXPECT_TRUE(exStyle & WS_EX_TOPMOST);
  EXPECT_TRUE(exStyle & WS_EX_TOOLWINDOW);
  HWND owner = ::GetWindow(ad, GW_OWNER);
  EXPECT_TRUE(owner == nullptr || owner == ::GetDesktopWindow());

  // Its page has one function.
  auto* notice = Existing<AdNoticeWnd>(kPopupAdNotice);
  ASSERT_NE(nullptr, notice);
  EXPECT_EQ(L"(unhandled)", CallWindowFunction(*notice, "web_call", {L"x"}));
  EXPECT_EQ(L"(unhandled)", CallWindowFunction(*notice, "debug", {L"x"}));
  EXPECT_EQ(L"(unhandled)", CallWindowFunction(*notice, "get_box_version", {}));
}

TEST_F(PopupWindowsTest, AdWindowShowsTheTextOrThePictureLayout) {
  // The text layout: title, text and button on the light panel.
  HWND ad = ShowAdvertisement(Advertisement(1, 0));
  ASSERT_TRUE(::IsWindow(ad));
  PumpFor(200);
  EXPECT_TRUE(::IsWindowVisible(ad));
  EXPECT_TRUE(SawClickStatistic("show:03001043"));
  EXPECT_EQ(L"Spring event", PageText(ad, "#box1_title"));
  EXPECT_EQ(L"Come and play", PageText(ad, "#box1_text"));
  EXPECT_EQ(L"Play", PageText(ad, "#box1_btn"));
  RECT client{};
  ::GetClientRect(ad, &client);
  ASSERT_EQ(300, client.right);
  EXPECT_EQ(kTitleBar, ClientPixel(ad, client.right / 2, 4));
  EXPECT_EQ(kNoticePanel, ClientPixel(ad, client.right - 4, 40));
  int titleInk = 0;
  for (int y = 44; y < 66; ++y)
    for (int x = 18; x < 200; ++x) titleInk += IsOrangeInk(ClientPixel(ad, x, y));
  EXPECT_GT(titleInk, 10);
  const int buttonRow = client.bottom - 28;
  EXPECT_EQ(kButton, ClientPixel(ad, 20, buttonRow));
  EXPECT_EQ(0, CountInRow(ad, client.bottom / 2, 0, client.right, kAdPictureColor));

  // The picture layout in the same window: the picture fills the area below the title bar.
  AdRecord picture = Advertisement(2, 0);
  picture.content = WideToUtf8(L"file://" + GetModulePath(0) + L"\\" + kAdPictureFile);
  ASSERT_EQ(ad, ShowAdvertisement(picture));
  PumpFor(200);
  EXPECT_EQ(kTitleBar, ClientPixel(ad, client.right / 2, 4));
  for (const POINT at : {POINT{2, 34}, POINT{client.right / 2, client.bottom / 2}, POINT{client.right - 2, client.bottom - 2}}) {
    EXPECT_EQ(kAdPictureColor, ClientPixel(ad, at.x, at.y)) << at.x << "," << at.y;
  }
  EXPECT_EQ(0, CountInRow(ad, buttonRow, 0, client.right, kButton));
}

TEST_F(PopupWindowsTest, AdWindowClosesAfterItsCloseTimeAndReportsIt) {
  HWND ad = ShowAdvertisement(Advertisement(1, 1));
  ASSERT_TRUE(::IsWindow(ad));
  PumpFor(500);
  EXPECT_TRUE(::IsWindowVisible(ad));
  EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(ad); }, 3000));
  EXPECT_TRUE(Popups().Types().empty());
  const std::string closed = AdStatistic("03001044");
  EXPECT_NE(std::string::npos, closed.find("&url=http%3A%2F%2F127.0.0.1%2Fevent?gameid=3&aid=7")) << closed;
}

TEST_F(PopupWindowsTest, AReusedAdWindowKeepsNothingOfTheLastCloseTime) {
  HWND ad = ShowAdvertisement(Advertisement(1, 1));
  ASSERT_EQ(ad, ShowAdvertisement(Advertisement(1, 0)));  // stays until closed
  PumpFor(2000);
  EXPECT_TRUE(::IsWindow(ad));
  EXPECT_TRUE(::IsWindowVisible(ad));
}

TEST_F(PopupWindowsTest, ClickingTheAdOpensItsLinkOrKeepsItForTheLoginAndCloses) {
  struct Case {
    const char* name;
    bool loggedIn;
    int popType;
    std::string mode;
    std::string url;
    std::vector<UINT> toMain;
    bool opened;  // the page command {mode, url} reached the main window
    bool kept;    // the link is kept for after the login
  };
  const Case cases[] = {
      {"logged out: kept, the login window asked for", false, 1, "_gogame", kAdUrl, {WM_SHOW_LOGIN}, false, true},
      {"logged in: the main window shows and opens it", true, 1, "_gogame", kAdUrl, {WM_SHOW_MAIN}, true, false},
      {"the picture is the link", true, 2, "_web", kAdUrl, {WM_SHOW_MAIN}, true, false},
      {"a command that opens no page", true, 1, "_showlogout", kAdUrl, {}, false, false},
      {"logged out, a command that opens no page", false, 1, "_logSuccessNew", kAdUrl, {}, false, false},
      {"not a web address", false, 1, "_blank", "file:///C:/Windows/notepad.exe", {}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Session().Logout();
    if (c.loggedIn) LogIn("Nick");
    CBoxApp::Instance()->SetPendingLink(nullptr);
    main_->posted.clear();
    main_->requests.clear();
    main_->events.clear();
    Server().ClearRequests();
    HWND ad = ShowAdvertisement(Advertisement(c.popType, 0, c.mode, c.url));
    ASSERT_TRUE(::IsWindow(ad));
    PumpFor(100);
    RECT client{};
    ::GetClientRect(ad, &client);
    if (c.popType == 1) {
      ClickFirstNoticeButton(ad);
    } else {
      ClickAt(ad, client.right / 2, client.bottom / 2 + 16);
    }
    EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(ad); }, 3000));
    ASSERT_FALSE(AdStatistic("03001044").empty());  // the close, after the click's own
    PumpFor(50);
    EXPECT_EQ(c.toMain, main_->posted);
    if (!c.toMain.empty() && c.toMain[0] == WM_SHOW_MAIN) {
      EXPECT_EQ(1, main_->requests[0].lParam);
    }
    ASSERT_EQ(c.opened ? 1u : 0u, main_->events.size());
    if (c.opened) {
      EXPECT_EQ(0, main_->events[0].browserId);
      EXPECT_EQ(Utf8ToWide(c.mode), main_->events[0].name);
      EXPECT_EQ(Utf8ToWide(c.url), main_->events[0].value);
    }
    const auto& link = CBoxApp::Instance()->PendingLink();
    EXPECT_EQ(c.kept ? Utf8ToWide(c.mode) : L"", link.first);
    EXPECT_EQ(c.kept ? Utf8ToWide(c.url) : L"", link.second);
    const auto clicks = ClickStatistics();
    const bool clickReported = std::find(clicks.begin(), clicks.end(), "ludorax_click:03001043") != clicks.end();
    EXPECT_EQ(c.opened || c.kept, clickReported);
  }
}

}  // namespace
}  // namespace ludorax
