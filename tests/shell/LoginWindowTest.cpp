// The login window as a real window in this process under a stand-in main window, over a
// fixture of remembered accounts: the forms and lists it fills, what its page functions
// change (read back from the page), the partner sign-in pop-ups it opens, the login it
// finishes, its statistics and its modal run.
#include "tests/fixtures/LocalTestServer.h"  // winsock2 before windows.h

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "accounts/AccountRecords.h"
#include "accounts/PendingPassword.h"
#include "accounts/UserSession.h"
#include "accounts/UserStore.h"
#include "shared/Holders.h"
#include "shared/TextCipher.h"
#include "shared/TextHelpers.h"
#include "shared/WindowHelpers.h"
#include "shell/BoxWindowClass.h"
#include "shell/LoginWindow.h"
#include "shell/MainWindowMessages.h"
#include "shell/PageDom.h"
#include "shell/PopupManager.h"
#include "shell/PopupWindow2.h"
#include "shell/SciterEngine.h"
#include "tests/fixtures/ScriptedBrowserControl.h"
#include "tests/shared/MessagePump.h"
#include "tests/shell/AccountWindowsPortal.h"
#include "tests/shell/PageProbe.h"
#include "tests/shell/PopupStandIn.h"

namespace ludorax {
namespace {

using testing::Popups;
using testing::PortalServer;
using testing::CallWindowFunction;
using testing::PageAttribute;
using testing::PumpFor;
using testing::PumpUntil;
using testing::Session;

struct FixtureAccount {
  int64_t id;
  const wchar_t* name;
  int kind;
  bool remember;
  bool autoLogin;
  const wchar_t* password;
};
// In the order they are saved; the last is the last-used account.
const FixtureAccount kAccounts[] = {
    {101, L"alice", 0, true, false, L"pw-alice"},
    {102, L"<b>bob</b>", 0, false, false, L""},
    {201, L"carol", 1, true, true, L"pw-carol"},
    {103, L"dave", 0, true, true, L"pw-dave"},
};

void SaveFixtureAccounts() {
  testing::ForgetAllAccounts();
  for (const FixtureAccount& a : kAccounts) {
    PendingPassword& pending = ThePendingPassword();
    pending.enciphered = DesEncryptToHex(WideToThreadAnsi(a.password).c_str());
    pending.length = static_cast<int>(std::wstring(a.password).size());
    UserInfo user;
    user.userId = a.id;
    user.nickname = WideToUtf8(a.name);
    user.kind = static_cast<uint8_t>(a.kind);
    user.remember = a.remember;
    user.autoLogin = a.autoLogin;
    user.hash = "H" + std::to_string(a.id);
    ASSERT_TRUE(UserStore::Instance().SaveCurrent(user));
  }
  ThePendingPassword().Clear();
}

void CALLBACK TakeText(const wchar_t* text, UINT length, void* param) {
  static_cast<std::wstring*>(param)->assign(text, length);
}

// The uids of a list's items, in order.
std::vector<std::wstring> ListUids(HWND window, const char* list) {
  std::vector<std::wstring> uids;
  ElementHandle element = FindPageElement(window, list);
  UINT count = 0;
  if (!element || SciterEngine().SciterGetChildrenCount(element, &count) != ENGINE_OK) return uids;
  for (UINT i = 0; i < count; ++i) {
    ElementHandle item = nullptr;
    SciterEngine().SciterGetNthChild(element, i, &item);
    std::wstring uid;
    SciterEngine().SciterGetAttributeByNameCB(item, "uid", TakeText, &uid);
    uids.push_back(uid);
  }
  return uids;
}

// What a form shows: user name, password, and the two check images ("1" or "0", with their
// sprite's position).
struct FormState {
  std::wstring user, password, remember, autoLogin;
  bool operator==(const FormState& other) const {
    return user == other.user && password == other.password && remember == other.remember &&
           autoLogin == other.autoLogin;
  }
};
std::ostream& operator<<(std::ostream& out, const FormState& s) {
  return out << "{" << WideToUtf8(s.user) << "," << WideToUtf8(s.password) << "," << WideToUtf8(s.remember) << ","
             << WideToUtf8(s.autoLogin) << "}";
}

std::wstring CheckState(HWND window, const std::string& selector) {
  const std::wstring check = PageAttribute(window, selector.c_str(), "check");
  const std::wstring position = GetPageStyle(window, selector.c_str(), "background-position");
  const bool consistent = (check == L"1" && position == L"-14px 0px") || (check == L"0" && position == L"0px 0px") ||
                          (check == L"0" && position.empty());
  return consistent ? check : check + L"?" + position;
}

FormState Form(HWND window, const std::string& suffix) {
  return {GetPageValue(window, ("#loginuser" + suffix).c_str()), GetPageValue(window, ("#loginpass" + suffix).c_str()),
          CheckState(window, "#rememberpass" + suffix), CheckState(window, "#autologin" + suffix)};
}

class LoginWindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterBoxWindowClass(::GetModuleHandleW(nullptr), nullptr); }

  void SetUp() override {
    PortalServer().ClearRequests();
    main_ = std::make_unique<testing::StandInMain>();
    ASSERT_EQ(1, main_->Create(100, 80, 1000, 640, testing::kAccountTestMainTitle));
    ::ShowWindow(main_->Handle(), SW_SHOW);
    ASSERT_EQ(main_->Handle(), FindMainWindow());
    Session().SetNotifyWindow(main_->Handle());
    SaveFixtureAccounts();
  }

  void TearDown() override {
    testing::CloseAllPopups();
    Session().SetNotifyWindow(nullptr);
    Session().Logout();
    testing::ForgetAllAccounts();
    main_.reset();
  }

  static loginWindow* Open() {
    return dynamic_cast<loginWindow*>(Popups().FindOrCreate(kPopupLoginWindow, 0));
  }
  static bool Closes(HWND window) { return PumpUntil([window] { return !::IsWindow(window); }, 3000); }

  HWND Main() const { return main_->Handle(); }
  std::unique_ptr<testing::StandInMain> main_;
};

TEST_F(LoginWindowTest, IsMadeHiddenCentredOnTheMainWindowOnTheLastUsedAccount) {
  loginWindow* login = Open();
  ASSERT_NE(nullptr, login);
  HWND window = login->Handle();
  EXPECT_EQ(login, loginWindow::Live());
  EXPECT_FALSE(::IsWindowVisible(window));
  EXPECT_EQ(Main(), ::GetParent(window));
  wchar_t title[16] = {};
  ::GetWindowTextW(window, title, 16);
  EXPECT_STREQ(L"登录", title);
  RECT r{};
  ::GetWindowRect(window, &r);
  EXPECT_EQ(100 + 500 - 400, r.left);
  EXPECT_EQ(80 + 320 - 202, r.top);
  EXPECT_EQ(800, r.right - r.left);
  EXPECT_EQ(405, r.bottom - r.top);
  EXPECT_EQ(103, login->SelectedUserId());
  EXPECT_EQ((FormState{L"dave", L"pw-dave", L"1", L"1"}), Form(window, ""));
  EXPECT_EQ((FormState{L"", L"", L"0", L"0"}), Form(window, "1"));
  EXPECT_EQ((std::vector<std::wstring>{L"101", L"102", L"103"}), ListUids(window, "#usernamelist"));
  EXPECT_EQ(std::vector<std::wstring>{L"201"}, ListUids(window, "#usernamelist1"));
  // An item: what its clicks call, and its name as text even when it looks like markup.
  EXPECT_EQ(L"sel_user(this)", PageAttribute(window, "#usernamelist a[uid=\"102\"]", "onclick"));
  EXPECT_EQ(L"hover_user(this)", PageAttribute(window, "#usernamelist a[uid=\"102\"]", "onhover"));
  EXPECT_EQ(L"u-name", PageAttribute(window, "#usernamelist a[uid=\"102\"]", "class"));
  EXPECT_EQ(L"<b>bob</b>", testing::PageText(window, "#usernamelist a[uid=\"102\"] span"));
  EXPECT_EQ(nullptr, FindPageElement(window, "#usernamelist b"));
  EXPECT_EQ(L"del_user(this)", PageAttribute(window, "#usernamelist a[uid=\"102\"] i", "onclick"));
  EXPECT_EQ(L"sel_user1(this)", PageAttribute(window, "#usernamelist1 a", "onclick"));
  EXPECT_EQ(L"del_user1(this)", PageAttribute(window, "#usernamelist1 a i", "onclick"));
}

TEST_F(LoginWindowTest, PageFunctionsChangeTheFormsAndListsAsTheyShould) {
  struct Call {
    const char* name;
    std::wstring argument;
    const wchar_t* typed;  // typed into the form's user input first (null: nothing)
  };
  struct Case {
    const char* name;
    std::vector<Call> calls;
    FormState portal, partner;
    std::vector<std::wstring> portalList, partnerList;
    int64_t selected;
  };
  const FormState dave{L"dave", L"pw-dave", L"1", L"1"};
  const FormState empty{L"", L"", L"0", L"0"};
  const std::vector<std::wstring> allPortal{L"101", L"102", L"103"};
  const Case cases[] = {
      {"checkuser without a match", {{"checkuser", L"0", L"zed"}}, {L"zed", L"", L"0", L"0"}, empty, allPortal, {L"201"}, 103},
      {"checkuser of a saved name", {{"checkuser", L"0", L"alice"}}, {L"alice", L"pw-alice", L"1", L"0"}, empty, allPortal,
       {L"201"}, 103},
      {"checkuser of the other form's name", {{"checkuser", L"0", L"carol"}}, {L"carol", L"", L"0", L"0"}, empty,
       allPortal, {L"201"}, 103},
      {"seluser 0", {{"seluser", L"0", nullptr}}, dave, empty, allPortal, {L"201"}, 103},
      {"seluser of an unknown id", {{"seluser", L"999", nullptr}}, dave, empty, allPortal, {L"201"}, 103},
      {"seluser of an account without a password", {{"seluser", L"102", nullptr}}, {L"<b>bob</b>", L"", L"0", L"0"},
       empty, allPortal, {L"201"}, 102},
      {"seluser1", {{"seluser1", L"201", nullptr}}, dave, {L"carol", L"pw-carol", L"1", L"1"}, allPortal, {L"201"}, 201},
      {"deluser of the selected account", {{"deluser", L"103", nullptr}}, empty, empty, {L"101", L"102"}, {L"201"}, 0},
      {"deluser of another account", {{"deluser", L"101", nullptr}}, dave, empty, {L"102"}, {L"201"}, 103},
      {"deluser1 of another account", {{"deluser1", L"201", nullptr}}, dave, empty, allPortal, {}, 103},
      {"seluser then deluser of it",
       {{"seluser", L"101", nullptr}, {"deluser", L"101", nullptr}},
       empty, empty, {L"102", L"103"}, {L"201"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SaveFixtureAccounts();
    loginWindow* login = Open();
    ASSERT_NE(nullptr, login);
    HWND window = login->Handle();
    for (const Call& call : c.calls) {
      if (call.typed) SetPageValue(window, call.argument == L"1" ? "#loginuser1" : "#loginuser", call.typed);
      EXPECT_EQ(L"0", CallWindowFunction(*login, call.name, {call.argument}));
    }
    EXPECT_EQ(c.portal, Form(window, ""));
    EXPECT_EQ(c.partner, Form(window, "1"));
    EXPECT_EQ(c.portalList, ListUids(window, "#usernamelist"));
    EXPECT_EQ(c.partnerList, ListUids(window, "#usernamelist1"));
    EXPECT_EQ(c.selected, login->SelectedUserId());
    Popups().CloseType(kPopupLoginWindow, false);
    ASSERT_TRUE(Closes(window));
  }
  // What was deleted is gone from the store as well.
  const auto& saved = UserStore::Instance().SavedAccounts();
  EXPECT_TRUE(std::none_of(saved.begin(), saved.end(), [](const RememberedAccount& a) { return a.record.userId == 101; }));
}

TEST_F(LoginWindowTest, PageFunctionsAnswerByNameAndArgumentCountAndCountStatistics) {
  loginWindow* login = Open();
  ASSERT_NE(nullptr, login);
  struct Case {
    const char* name;
    std::vector<std::wstring> arguments;
    std::wstring answer;
  };
  const Case cases[] = {
      {"gettype", {}, L"ludorax"},
      {"get_box_version", {}, L"3000"},
      {"userstat", {L"halvo_login"}, L"0"},
      {"userstat", {L"platform_tab"}, L"0"},
      {"userstat", {L"platform_login"}, L"0"},
      {"userstat", {L"halvo_oauth"}, L"0"},
      {"userstat", {L"halvo_tab"}, L"0"},
      {"userstat", {L"something else"}, L"0"},
      {"openoauth", {L"msn"}, L"0"},
      {"loginok", {L"1", L"0", L"{}"}, L"(unhandled)"},
      {"seluser", {}, L"(unhandled)"},
      {"getgameid", {}, L"(unhandled)"},
      {"debug", {L"a"}, L"(unhandled)"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.answer, CallWindowFunction(*login, c.name, c.arguments)) << c.name;
  EXPECT_TRUE(Popups().Types() == std::vector<PopupType>{kPopupLoginWindow});  // "msn" opened nothing
  const std::vector<std::string> expected{"03001020", "03001021", "03001022", "03001023", "03001024"};
  ASSERT_TRUE(PumpUntil([&] { return testing::ClickCodesSeen().size() >= expected.size(); }, 5000));
  PumpFor(300);
  std::vector<std::string> seen = testing::ClickCodesSeen();
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(expected, seen);
}

TEST_F(LoginWindowTest, LoginOkLogsInWithTheFlagsAndKindAndClosesEvenWhenRefused) {
  struct Case {
    const char* name;
    std::vector<std::wstring> arguments;
    bool loggedIn;
    uint8_t autoLogin, remember, kind;
  };
  const std::wstring json = L"{\"user_id\":\"301\",\"token\":\"TK301\",\"nickname\":\"小明\",\"logintype\":1}";
  const Case cases[] = {
      {"auto-login on, remember off", {L"1", L"0", json, L"0"}, true, 1, 0, 0},
      {"a partner account", {L"0", L"1", json, L"1"}, true, 0, 1, 1},
      {"no token", {L"1", L"1", L"{\"user_id\":\"301\"}", L"0"}, false, 0, 0, 0},
      {"no JSON", {L"1", L"1", L"refused", L"0"}, false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Session().Logout();
    loginWindow* login = Open();
    ASSERT_NE(nullptr, login);
    HWND window = login->Handle();
    EXPECT_EQ(L"0", CallWindowFunction(*login, "loginok", c.arguments));
    EXPECT_EQ(c.loggedIn, Session().IsLoggedIn());
    if (c.loggedIn) {
      EXPECT_EQ(301, Session().Current().userId);
      EXPECT_EQ("小明", Session().GetNickname());
      EXPECT_EQ(c.autoLogin, Session().Current().autoLogin);
      EXPECT_EQ(c.remember, Session().Current().remember);
      EXPECT_EQ(c.kind, Session().Current().kind);
    }
    EXPECT_TRUE(Closes(window));
  }
}

TEST_F(LoginWindowTest, TipIsShownAsText) {
  loginWindow* login = Open();
  ASSERT_NE(nullptr, login);
  HWND window = login->Handle();
  EXPECT_EQ(L"none", GetPageStyle(window, "#logintip", "display"));
  login->ShowTip(L"<b>密码已过期</b>");
  EXPECT_EQ(L"<b>密码已过期</b>", testing::PageText(window, "#logintip"));
  EXPECT_EQ(nullptr, FindPageElement(window, "#logintip b"));
  EXPECT_EQ(L"block", GetPageStyle(window, "#logintip", "display"));
}

HWND g_loginModalWindow = nullptr;
bool g_mainEnabledDuringLoginRun = true;

void CALLBACK CloseTheLoginWindow(HWND, UINT, UINT_PTR id, DWORD) {
  ::KillTimer(nullptr, id);
  g_mainEnabledDuringLoginRun = ::IsWindowEnabled(FindMainWindow()) != FALSE;
  if (loginWindow* login = loginWindow::Live()) CallWindowFunction(*login, "closeself", {});
}

TEST_F(LoginWindowTest, ClosingEndsTheModalRunTellsTheMainWindowOnceAndGivesItBack) {
  loginWindow* login = Open();
  ASSERT_NE(nullptr, login);
  g_loginModalWindow = login->Handle();
  ::SetTimer(nullptr, 0, 200, CloseTheLoginWindow);
  login->RunModal();
  EXPECT_FALSE(::IsWindow(g_loginModalWindow));
  EXPECT_EQ(nullptr, loginWindow::Live());
  EXPECT_FALSE(g_mainEnabledDuringLoginRun);
  EXPECT_TRUE(::IsWindowEnabled(Main()));
  PumpFor(50);
  const auto closed = main_->Received(WM_ACCOUNT_CLOSED);
  ASSERT_EQ(1u, closed.size());
  EXPECT_EQ(0u, closed[0].wParam);
  EXPECT_EQ(0, closed[0].lParam);
}

// ---- Partner sign-in pop-ups ----

struct SignInSeen {
  bool open = false;
  std::wstring navigated;
  std::vector<PopupType> types;
  bool secondOnlyRaised = false;
};
SignInSeen g_signIn;
PopupType g_signInType = 0;
testing::ScopedScriptedControls* g_controls = nullptr;

void CALLBACK LookAtTheSignInPopup(HWND, UINT, UINT_PTR id, DWORD) {
  ::KillTimer(nullptr, id);
  BasePopDialog* popup = Popups().Find(g_signInType, false);
  g_signIn.open = popup && ::IsWindowVisible(popup->Handle());
  if (g_controls->Last() && !g_controls->Last()->navigations.empty())
    g_signIn.navigated = g_controls->Last()->navigations.back().url;
  // A second request for the same platform only raises the open pop-up.
  if (loginWindow* login = loginWindow::Live()) {
    const wchar_t* platform = g_signInType == kPopupPartnerSignIn10 ? L"qq" : g_signInType == kPopupPartnerSignIn12 ? L"wb" : L"halvo";
    const size_t navigations = g_controls->Last() ? g_controls->Last()->navigations.size() : 0;
    CallWindowFunction(*login, "openoauth", {platform});
    g_signIn.secondOnlyRaised = g_controls->Last() && g_controls->Last()->navigations.size() == navigations;
  }
  g_signIn.types = Popups().Types();
  if (popup) ::PostMessageW(popup->Handle(), WM_CLOSE, 0, 0);
}

TEST_F(LoginWindowTest, OpenOAuthRunsThePlatformsSignInPopupOnItsAddress) {
  struct Case {
    const wchar_t* platform;
    PopupType type;
    std::wstring url;
  };
  const std::wstring base = PortalServer().BaseUrlW();
  const Case cases[] = {
      {L"qq", kPopupPartnerSignIn10, base + L"/partner/qq/login?from=box&boxnum=3000"},
      {L"wb", kPopupPartnerSignIn12, base + L"/partner/wb/login?from=box&boxnum=3000"},
      {L"halvo", kPopupPartnerSignIn14, base + L"/partner/halvo/login?from=box&boxnum=3000"},
  };
  loginWindow* login = Open();
  ASSERT_NE(nullptr, login);
  for (const Case& c : cases) {
    SCOPED_TRACE(WideToUtf8(c.platform));
    testing::ScopedScriptedControls controls;
    g_controls = &controls;
    g_signIn = SignInSeen();
    g_signInType = c.type;
    ::SetTimer(nullptr, 0, 300, LookAtTheSignInPopup);
    EXPECT_EQ(L"0", CallWindowFunction(*login, "openoauth", {c.platform}));  // returns when the pop-up is closed
    EXPECT_TRUE(g_signIn.open);
    EXPECT_EQ(c.url, g_signIn.navigated);
    EXPECT_TRUE(g_signIn.secondOnlyRaised);
    EXPECT_EQ((std::vector<PopupType>{kPopupLoginWindow, c.type}), g_signIn.types);
    PumpUntil([&] { return Popups().Types().size() == 1; }, 3000);
    g_controls = nullptr;
  }
}

}  // namespace
}  // namespace ludorax

namespace ludorax {
namespace {

TEST_F(LoginWindowTest, IsDrawnAsDesigned) {
  loginWindow* login = Open();
  ASSERT_NE(nullptr, login);
  HWND window = login->Handle();
  login->Show(true);
  PumpFor(300);
  EXPECT_EQ(RGB(0x1d, 0x26, 0x36), testing::ClientPixel(window, 400, 4));                // the title bar
  EXPECT_EQ(RGB(0xf4, 0xf6, 0xfa), testing::ClientPixel(window, 20, 380));               // the portal's form
  EXPECT_EQ(RGB(0xe9, 0xed, 0xf4), testing::ClientPixel(window, 780, 380));              // the partner accounts' form
  EXPECT_EQ(RGB(0xff, 0xb4, 0x2e), testing::ClientPixel(window, 100, 32 + 152 + 4));     // the login button
  EXPECT_EQ(RGB(0xff, 0xff, 0xff), testing::ClientPixel(window, 300, 32 + 36 + 13));     // the user name input
  EXPECT_EQ(RGB(0xff, 0xb4, 0x2e), testing::ClientPixel(window, 90 + 3, 32 + 122 + 3));  // "remember" checked for dave
  EXPECT_EQ(RGB(0xff, 0xff, 0xff), testing::ClientPixel(window, 76 + 470 + 3, 32 + 122 + 3));  // the partner form's, not
}

}  // namespace
}  // namespace ludorax
