// The guest registration window in both modes, as a real window in this process under a
// stand-in main window: where it is made, the binding tip the portal sends (and what of
// it may not run), the one-shot change of its wording, its page functions, the login it
// finishes and how it ends its modal run.
#include "tests/fixtures/LocalTestServer.h"  // winsock2 before windows.h

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "accounts/UserSession.h"
#include "accounts/UserStore.h"
#include "shared/Holders.h"
#include "shared/WindowHelpers.h"
#include "shell/BoxWindowClass.h"
#include "shell/GuestRegWindow.h"
#include "shell/MainWindowMessages.h"
#include "shell/PageDom.h"
#include "shell/PopupManager.h"
#include "tests/shared/MessagePump.h"
#include "tests/shell/AccountWindowsPortal.h"
#include "tests/shell/PageProbe.h"
#include "tests/shell/PopupStandIn.h"

namespace ludorax {
namespace {

using testing::Popups;
using testing::PortalServer;
using testing::CallWindowFunction;
using testing::CannedReply;
using testing::PageText;
using testing::PumpFor;
using testing::PumpUntil;
using testing::Session;

constexpr int64_t kTestUserId = 6161;

RECT WindowRect(HWND window) {
  RECT r{};
  ::GetWindowRect(window, &r);
  return r;
}

// The tip's text without the white space round it in the page's markup.
std::wstring TipText(HWND window) {
  const std::wstring text = PageText(window, "#div_tip");
  const size_t first = text.find_first_not_of(L" \r\n\t");
  const size_t last = text.find_last_not_of(L" \r\n\t");
  return first == std::wstring::npos ? std::wstring() : text.substr(first, last - first + 1);
}

class GuestRegWindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterBoxWindowClass(::GetModuleHandleW(nullptr), nullptr); }

  void SetUp() override {
    PortalServer().ClearRequests();
    GuestRegWindow::ResetGuestModeOpenedForTest();
    UserStore::Instance().changeWindowType = false;
    main_ = std::make_unique<testing::StandInMain>();
    ASSERT_EQ(1, main_->Create(120, 90, 900, 600, testing::kAccountTestMainTitle));
    ::ShowWindow(main_->Handle(), SW_SHOW);
    ASSERT_EQ(main_->Handle(), FindMainWindow());
    Session().SetNotifyWindow(main_->Handle());
  }

  void TearDown() override {
    testing::CloseAllPopups();
    Session().SetNotifyWindow(nullptr);
    Session().Logout();
    UserStore::Instance().DeleteAccount(kTestUserId);
    main_.reset();
  }

  // The window, made and registered as its opener does; null when it was not made.
  static GuestRegWindow* Open(int gameId, int serverId, bool guestMode) {
    std::unique_ptr<BasePopDialog> dialog = std::make_unique<GuestRegWindow>(gameId, serverId, guestMode);
    auto* guest = static_cast<GuestRegWindow*>(dialog.get());
    if (!::IsWindow(guest->Handle()) || !Popups().Add(kPopupGuestReg, dialog)) return nullptr;
    return guest;
  }

  static bool Closes(HWND window) { return PumpUntil([window] { return !::IsWindow(window); }, 3000); }

  void LogIn() {
    const std::string data = "{\"user_id\":\"" + std::to_string(kTestUserId) +
                             "\",\"token\":\"TK6161\",\"username\":\"bea\",\"logintype\":1}";
    ASSERT_TRUE(Session().Login(false, false, data, 0, false));
  }

  HWND Main() const { return main_->Handle(); }
  std::unique_ptr<testing::StandInMain> main_;
};

TEST_F(GuestRegWindowTest, IsMadeHiddenCentredOnTheMainWindowWithTheModesPageAndSize) {
  struct Case {
    const char* name;
    bool guestMode;
    int width, height;
    const char* pageElement;
    bool guestModeOpened;  // after this one was made
  };
  const Case cases[] = {
      {"binding mode", false, 420, 380, "#bind_user", false},
      {"guest mode", true, 420, 320, "#reg_user", true},
      {"binding mode after a guest mode", false, 420, 380, "#bind_user", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GuestRegWindow* guest = Open(3, 4, c.guestMode);
    ASSERT_NE(nullptr, guest);
    HWND window = guest->Handle();
    EXPECT_EQ(guest, GuestRegWindow::Live());
    EXPECT_FALSE(::IsWindowVisible(window));
    EXPECT_EQ(Main(), ::GetParent(window));
    const RECT r = WindowRect(window);
    const int left = 120 + 900 / 2 - c.width / 2, top = 90 + 600 / 2 - c.height / 2;
    EXPECT_TRUE(r.left == left && r.top == top && r.right == left + c.width && r.bottom == top + c.height)
        << r.left << "," << r.top << "," << r.right << "," << r.bottom;
    EXPECT_NE(nullptr, FindPageElement(window, c.pageElement));
    EXPECT_EQ(c.guestModeOpened, GuestRegWindow::GuestModeOpened());
    Popups().CloseType(kPopupGuestReg, false);
    ASSERT_TRUE(Closes(window));
    EXPECT_EQ(nullptr, GuestRegWindow::Live());
  }
}

TEST_F(GuestRegWindowTest, AChangeOfAccountRequestChangesTheFirstOpeningOnly) {
  UserStore::Instance().changeWindowType = true;
  for (const wchar_t* title : {L"切换账号", L"注册账号"}) {
    GuestRegWindow* guest = Open(3, 4, true);
    ASSERT_NE(nullptr, guest);
    HWND window = guest->Handle();
    EXPECT_EQ(title, PageText(window, "#title-text"));
    EXPECT_FALSE(UserStore::Instance().changeWindowType);
    Popups().CloseType(kPopupGuestReg, false);
    ASSERT_TRUE(Closes(window));
  }
}

TEST_F(GuestRegWindowTest, BindingModeShowsThePortalsTipWithNothingThatRuns) {
  const std::wstring pageTip = L"绑定正式账号后，可以用它登录全部游戏，账号更安全。";
  struct Case {
    const char* name;
    int status;
    std::string body;
    std::wstring shown;
  };
  const Case cases[] = {
      {"the portal's tip", 200, R"({"code":0,"data":{"tips":"<b>绑定</b>送礼包"}})", L"绑定送礼包"},
      {"a tip that would run", 200,
       R"({"code":0,"data":{"tips":"<b id=\"hot\" onclick=\"view.loginbox()\">点我绑定</b><script>view.popmsggame()</script>"}})",
       L"点我绑定"},
      {"an empty tip", 200, R"({"code":0,"data":{"tips":""}})", pageTip},
      {"a refusal", 200, R"({"code":1,"data":{"tips":"x"}})", pageTip},
      {"a failed request", 500, "{}", pageTip},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CannedReply reply;
    reply.status = c.status;
    reply.body = c.body;
    PortalServer().SetReply("/api/bind/tip", reply);
    PortalServer().ClearRequests();
    main_->received.clear();
    GuestRegWindow* guest = Open(0, 0, false);
    ASSERT_NE(nullptr, guest);
    HWND window = guest->Handle();
    ASSERT_TRUE(PortalServer().WaitForRequests(1, 3000));
    PumpUntil([&] { return TipText(window) == c.shown; }, 3000);
    PumpFor(200);  // the reply is handled by now
    EXPECT_EQ(c.shown, TipText(window));
    // Nothing in it can run: no handler attribute, no script element, and none has run.
    EXPECT_EQ(nullptr, FindPageElement(window, "#div_tip [onclick]"));
    EXPECT_EQ(nullptr, FindPageElement(window, "#div_tip script"));
    EXPECT_TRUE(main_->received.empty());
    EXPECT_EQ(std::vector<PopupType>{kPopupGuestReg}, Popups().Types());
    Popups().CloseType(kPopupGuestReg, false);
    ASSERT_TRUE(Closes(window));
  }
}

TEST_F(GuestRegWindowTest, PageFunctionsAnswerByNameAndArgumentCount) {
  LogIn();
  GuestRegWindow* guest = Open(7, 9, true);
  ASSERT_NE(nullptr, guest);
  struct Case {
    const char* name;
    std::vector<std::wstring> arguments;
    std::wstring answer;
  };
  const Case cases[] = {
      {"gettype", {}, L"ludorax_guest"},
      {"getgameid", {}, L"7"},
      {"getserverid", {}, L"9"},
      {"gettoken", {}, L"TK6161"},
      {"gotologin", {}, L"0"},
      {"get_box_version", {}, L"3000"},
      {"iszfloign", {L"1"}, L"0"},
      {"userstat", {L"register"}, L"0"},
      {"userstat", {}, L"(unhandled)"},
      {"getgameid", {L"1"}, L"(unhandled)"},
      {"loginok", {L"1", L"1"}, L"(unhandled)"},
      {"closeself", {}, L"(unhandled)"},
      {"debug", {L"a"}, L"(unhandled)"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.answer, CallWindowFunction(*guest, c.name, c.arguments)) << c.name;
  EXPECT_TRUE(PumpUntil(
      [] {
        for (const std::string& code : testing::ClickCodesSeen())
          if (code == "03001052") return true;
        return false;
      },
      5000));
}

TEST_F(GuestRegWindowTest, LoginOkLogsTheNewAccountInOrOnlyUpdatesTheUser) {
  const std::wstring json = L"{\"user_id\":\"" + std::to_wstring(kTestUserId) +
                            L"\",\"token\":\"TK2\",\"username\":\"newbie\",\"nickname\":\"新玩家\",\"logintype\":1}";
  // A registration logs the new account in, as a guest binding.
  GuestRegWindow* guest = Open(7, 9, true);
  ASSERT_NE(nullptr, guest);
  HWND window = guest->Handle();
  EXPECT_EQ(L"0", CallWindowFunction(*guest, "loginok", {L"1", L"0", json}));
  EXPECT_TRUE(Session().IsLoggedIn());
  EXPECT_EQ(1, Session().Current().autoLogin);
  EXPECT_EQ(0, Session().Current().remember);
  EXPECT_TRUE(Closes(window));
  PumpFor(50);
  ASSERT_EQ(1u, main_->Received(WM_LOGIN_CHANGED).size());
  EXPECT_EQ(1, main_->Received(WM_LOGIN_CHANGED)[0].lParam);

  // After "iszfloign" "0" it only updates the current user.
  main_->received.clear();
  guest = Open(7, 9, false);
  ASSERT_NE(nullptr, guest);
  window = guest->Handle();
  CallWindowFunction(*guest, "iszfloign", {L"0"});
  EXPECT_EQ(L"0", CallWindowFunction(*guest, "loginok", {L"1", L"1", L"{\"username\":\"bound\",\"token\":\"TK3\"}"}));
  EXPECT_EQ("bound", Session().GetUserName());
  EXPECT_EQ(kTestUserId, Session().Current().userId);
  EXPECT_TRUE(Closes(window));
  PumpFor(50);
  EXPECT_EQ(1u, main_->Received(WM_USER_CHANGED).size());
  EXPECT_TRUE(main_->Received(WM_LOGIN_CHANGED).empty());
}

TEST_F(GuestRegWindowTest, BothFormsCheckTheirFieldsBeforeAskingThePortal) {
  struct Form {
    const char* name;
    bool guestMode;
    const char* prefix;
    const char* submit;
    const char* tip;
    const char* path;
  };
  const Form forms[] = {
      {"registration", true, "#reg", "registerAccount", "#regtip", "/api/account/register"},
      {"binding", false, "#bind", "bindAccount", "#bindtip", "/api/account/bind"},
  };
  struct Fields {
    const wchar_t* user;
    const wchar_t* password;
    const wchar_t* repeat;
    std::wstring tip;
  };
  const Fields refused[] = {
      {L"", L"secret1", L"secret1", L"请输入账号"},
      {L"newbie", L"short", L"short", L"密码至少 6 位"},
      {L"newbie", L"secret1", L"secret2", L"两次输入的密码不一致"},
  };
  CannedReply account;
  account.body = "{\"code\":1,\"data\":{\"user_id\":\"" + std::to_string(kTestUserId) +
                 "\",\"token\":\"TK7\",\"username\":\"newbie\",\"logintype\":1}}";
  for (const Form& form : forms) {
    SCOPED_TRACE(form.name);
    PortalServer().SetReply(form.path, account);
    PortalServer().ClearRequests();
    // A binding is made by an account that is logged in already.
    if (!form.guestMode) LogIn();
    GuestRegWindow* guest = Open(7, 9, form.guestMode);
    ASSERT_NE(nullptr, guest);
    HWND window = guest->Handle();
    const std::string user = std::string(form.prefix) + "_user";
    const std::string password = std::string(form.prefix) + "_pass";
    const std::string repeat = std::string(form.prefix) + "_pass2";
    auto submit = [&](const Fields& fields) {
      SetPageValue(window, user.c_str(), fields.user);
      SetPageValue(window, password.c_str(), fields.password);
      SetPageValue(window, repeat.c_str(), fields.repeat);
      return CallPageFunction(window, form.submit, {});
    };
    for (const Fields& fields : refused) {
      ASSERT_TRUE(submit(fields));
      EXPECT_EQ(fields.tip, PageText(window, form.tip));
    }
    EXPECT_TRUE(PortalServer().RequestsFor(form.path).empty());
    ASSERT_TRUE(submit({L"newbie", L"secret1", L"secret1", L""}));
    EXPECT_EQ(1u, PortalServer().RequestsFor(form.path).size());
    EXPECT_TRUE(Session().IsLoggedIn());
    EXPECT_EQ("newbie", Session().GetUserName());
    EXPECT_TRUE(Closes(window));
    Session().Logout();
  }
}

HWND g_guestModalWindow = nullptr;
bool g_mainEnabledDuringGuestRun = true;

void CALLBACK CloseModalWindow(HWND, UINT, UINT_PTR id, DWORD) {
  ::KillTimer(nullptr, id);
  g_mainEnabledDuringGuestRun = ::IsWindowEnabled(FindMainWindow()) != FALSE;
  ::PostMessageW(g_guestModalWindow, WM_CLOSE, 0, 0);
}

TEST_F(GuestRegWindowTest, EndingTheModalRunTellsTheMainWindowOnceAndGivesItBack) {
  GuestRegWindow* guest = Open(7, 9, true);
  ASSERT_NE(nullptr, guest);
  g_guestModalWindow = guest->Handle();
  ::SetTimer(nullptr, 0, 200, CloseModalWindow);
  guest->RunModal();  // returns with the window gone
  EXPECT_FALSE(::IsWindow(g_guestModalWindow));
  EXPECT_FALSE(g_mainEnabledDuringGuestRun);
  EXPECT_TRUE(::IsWindowEnabled(Main()));
  PumpFor(50);
  const auto closed = main_->Received(WM_ACCOUNT_CLOSED);
  ASSERT_EQ(1u, closed.size());
  EXPECT_EQ(7u, closed[0].wParam);
  EXPECT_EQ(9, closed[0].lParam);
}

TEST_F(GuestRegWindowTest, LoginBoxClosesThePageThenAsksForTheLoginWindowByPost) {
  GuestRegWindow* guest = Open(7, 9, true);
  ASSERT_NE(nullptr, guest);
  HWND window = guest->Handle();
  EXPECT_EQ(L"0", CallWindowFunction(*guest, "loginbox", {}));
  EXPECT_TRUE(main_->received.empty());  // posted, not sent
  EXPECT_TRUE(Closes(window));
  PumpFor(50);
  EXPECT_EQ(1u, main_->Received(WM_SHOW_LOGIN).size());
}

TEST_F(GuestRegWindowTest, PopMsgGameClosesThisWindowAndRunsTheGameMessagePopup) {
  testing::StandInFactory popups;  // its modal run is recorded, not run
  GuestRegWindow* guest = Open(7, 9, true);
  ASSERT_NE(nullptr, guest);
  HWND window = guest->Handle();
  EXPECT_EQ(L"0", CallWindowFunction(*guest, "popmsggame", {}));
  EXPECT_EQ((std::vector<std::pair<PopupType, int>>{{kPopupGameMessage, 3}}), popups.made);
  EXPECT_EQ(std::vector<std::string>{"RunModal 13"}, testing::PopupLog());
  EXPECT_TRUE(Closes(window));
  PumpFor(50);
  EXPECT_EQ(1u, main_->Received(WM_ACCOUNT_CLOSED).size());
  EXPECT_TRUE(::IsWindowEnabled(Main()));
}

}  // namespace
}  // namespace ludorax

namespace ludorax {
namespace {

TEST_F(GuestRegWindowTest, BothPagesAreDrawnAsDesigned) {
  struct Case {
    bool guestMode;
    int buttonTop;  // in the panel below the title bar
    int height;
  };
  for (const Case& c : {Case{true, 176, 320}, Case{false, 206, 380}}) {
    SCOPED_TRACE(c.guestMode);
    GuestRegWindow* guest = Open(3, 4, c.guestMode);
    ASSERT_NE(nullptr, guest);
    HWND window = guest->Handle();
    guest->Show(true);
    PumpFor(300);
    EXPECT_EQ(RGB(0x1d, 0x26, 0x36), testing::ClientPixel(window, 210, 4));                    // the title bar
    EXPECT_EQ(RGB(0xf4, 0xf6, 0xfa), testing::ClientPixel(window, 10, c.height - 12));         // the form
    EXPECT_EQ(RGB(0xff, 0xb4, 0x2e), testing::ClientPixel(window, 110, 32 + c.buttonTop + 4));  // its button
    EXPECT_EQ(RGB(0xff, 0xff, 0xff), testing::ClientPixel(window, 300, 32 + c.buttonTop - 30)); // the last input
    Popups().CloseType(kPopupGuestReg, false);
    ASSERT_TRUE(Closes(window));
  }
}

}  // namespace
}  // namespace ludorax
