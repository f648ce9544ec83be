// The login and guest windows behind the real main window: what its messages open, a
// partner sign-in finished in pop-up 10's browser, and a login typed into the shipped
// login page with the user's keys and clicks, read back from the portal's record and the
// account store.
#include "tests/fixtures/LocalTestServer.h"  // winsock2 before windows.h

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "accounts/AccountRecords.h"
#include "accounts/UserSession.h"
#include "accounts/UserStore.h"
#include "shared/Base64.h"
#include "shared/BrowserEventMsg.h"
#include "shared/PostedPayload.h"
#include "shared/TextCipher.h"
#include "shared/TextHelpers.h"
#include "shell/AccountWindowConstants.h"
#include "shell/BoxWindowClass.h"
#include "shell/GuestRegWindow.h"
#include "shell/LoginWindow.h"
#include "shell/MainWindow.h"
#include "shell/MainWindowMessages.h"
#include "shell/PageDom.h"
#include "shell/PopupManager.h"
#include "tests/fixtures/ScriptedBrowserControl.h"
#include "tests/shared/MessagePump.h"
#include "tests/shell/AccountWindowsPortal.h"
#include "tests/shell/PageProbe.h"
#include "tests/shell/PopupStandIn.h"
#include "tests/shell/StartupLoginRequest.h"

namespace ludorax {
namespace {

using testing::PortalServer;
using testing::CallWindowFunction;
using testing::CannedReply;
using testing::PumpFor;
using testing::PumpUntil;


// Things a timer looks at while a modal run goes on; then it closes what it looked at.
struct Seen {
  bool done = false;
  bool visible = false;
  bool mainEnabled = true;
  std::wstring tip, tipDisplay;
  std::vector<PopupType> types;
  int guestWindows = 0;
};
Seen g_seen;
HWND g_main = nullptr;
testing::ScopedScriptedControls* g_wiresControls = nullptr;

class LoginWiresTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterBoxWindowClass(::GetModuleHandleW(nullptr), nullptr); }

  void SetUp() override {
    testing::ForgetAllAccounts();
    UserStore::Instance().Session().Logout();
    PortalServer().ClearRequests();
    g_seen = Seen();
    main_ = std::make_unique<window>();
    ASSERT_EQ(1, main_->CreateCentered(1000, 640, testing::kAccountTestMainTitle));
    g_main = main_->Handle();
    // Each test opens what it tests.
    ASSERT_TRUE(testing::TakeStartupLoginRequest(g_main));
    main_->ShowMain(true, false);
    PumpFor(100);
  }

  void TearDown() override {
    testing::CloseAllPopups();
    UserStore::Instance().Session().Logout();
    testing::ForgetAllAccounts();
    main_.reset();
    MSG m;
    while (::PeekMessageW(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
  }

  std::unique_ptr<window> main_;
};

void CALLBACK LookAtTheLoginWindowThenCloseIt(HWND, UINT, UINT_PTR id, DWORD) {
  ::KillTimer(nullptr, id);
  if (loginWindow* login = loginWindow::Live()) {
    HWND window = login->Handle();
    g_seen.visible = ::IsWindowVisible(window) != FALSE;
    g_seen.tip = testing::PageText(window, "#logintip");
    g_seen.tipDisplay = GetPageStyle(window, "#logintip", "display");
    g_seen.mainEnabled = ::IsWindowEnabled(g_main) != FALSE;
    g_seen.types = PopupManager::Instance().Types();
    CallWindowFunction(*login, "closeself", {});
  }
  g_seen.done = true;
}

TEST_F(LoginWiresTest, ALoginRequestWithATipShowsItInTheLoginWindowOverTheDisabledMainWindow) {
  const std::string tip = "密码已修改，请重新登录";
  auto text = std::make_unique<char[]>(tip.size() + 1);
  std::memcpy(text.get(), tip.c_str(), tip.size() + 1);
  ASSERT_TRUE(PostPayload(g_main, WM_SHOW_LOGIN, 0, std::move(text)));
  ::SetTimer(nullptr, 0, 300, LookAtTheLoginWindowThenCloseIt);
  ASSERT_TRUE(PumpUntil([] { return g_seen.done && loginWindow::Live() == nullptr; }, 10000));
  EXPECT_TRUE(g_seen.visible);
  EXPECT_EQ(L"密码已修改，请重新登录", g_seen.tip);
  EXPECT_EQ(L"block", g_seen.tipDisplay);
  EXPECT_FALSE(g_seen.mainEnabled);
  EXPECT_EQ(std::vector<PopupType>{kPopupLoginWindow}, g_seen.types);
  EXPECT_TRUE(::IsWindowEnabled(g_main));
  EXPECT_TRUE(PopupManager::Instance().Types().empty());
}

BOOL CALLBACK CountGuestWindows(HWND window, LPARAM count) {
  wchar_t title[64] = {};
  ::GetWindowTextW(window, title, 64);
  if (std::wstring(title) == kGuestWindowTitle) ++*reinterpret_cast<int*>(count);
  return TRUE;
}

void CALLBACK AskForTheGuestWindowAgainThenCloseIt(HWND, UINT, UINT_PTR id, DWORD) {
  ::KillTimer(nullptr, id);
  ::SendMessageW(g_main, WM_SHOW_GUESTREG, 5, 6);  // while one is open: nothing, at once
  g_seen.types = PopupManager::Instance().Types();
  ::EnumThreadWindows(::GetCurrentThreadId(), CountGuestWindows, reinterpret_cast<LPARAM>(&g_seen.guestWindows));
  g_seen.mainEnabled = ::IsWindowEnabled(g_main) != FALSE;
  if (GuestRegWindow* guest = GuestRegWindow::Live()) ::PostMessageW(guest->Handle(), WM_CLOSE, 0, 0);
  g_seen.done = true;
}

TEST_F(LoginWiresTest, AGuestRequestWhileTheGuestWindowIsOpenDoesNothing) {
  ::PostMessageW(g_main, WM_SHOW_GUESTREG, 5, 6);
  ::SetTimer(nullptr, 0, 300, AskForTheGuestWindowAgainThenCloseIt);
  ASSERT_TRUE(PumpUntil([] { return g_seen.done && GuestRegWindow::Live() == nullptr; }, 10000));
  EXPECT_EQ(std::vector<PopupType>{kPopupGuestReg}, g_seen.types);
  EXPECT_EQ(1, g_seen.guestWindows);
  EXPECT_FALSE(g_seen.mainEnabled);
  EXPECT_TRUE(GuestRegWindow::GuestModeOpened());
  EXPECT_TRUE(::IsWindowEnabled(g_main));
  EXPECT_TRUE(PopupManager::Instance().Types().empty());
}

constexpr char kPartnerReply[] =
    R"({"user_id":"8080","token":"TK8080","username":"qq_8080","nickname":"企鹅","logintype":2})";

void CALLBACK FinishTheSignInInItsBrowser(HWND, UINT, UINT_PTR id, DWORD) {
  ::KillTimer(nullptr, id);
  BasePopDialog* popup = PopupManager::Instance().Find(kPopupPartnerSignIn10, false);
  g_seen.types = PopupManager::Instance().Types();
  if (popup && g_wiresControls->Last()) {
    g_wiresControls->Last()->CompleteNavigation();  // the partner's page on the portal's address
    PostBrowserEvent(popup->Handle(), 10000 + kPopupPartnerSignIn10, L"_logSuccessNew",
                     Utf8ToWide(Base64EncodeString(kPartnerReply)));
  }
  g_seen.done = true;
}

void CALLBACK OpenTheQqSignIn(HWND, UINT, UINT_PTR id, DWORD) {
  ::KillTimer(nullptr, id);
  ::SetTimer(nullptr, 0, 300, FinishTheSignInInItsBrowser);
  if (loginWindow* login = loginWindow::Live()) CallWindowFunction(*login, "openoauth", {L"qq"});  // runs it modally
}

TEST_F(LoginWiresTest, APartnerSignInFinishedInItsPopupClosesItAndTheLoginWindowAndLogsIn) {
  testing::ScopedScriptedControls controls;
  g_wiresControls = &controls;
  ::PostMessageW(g_main, WM_SHOW_LOGIN, 0, 0);
  ::SetTimer(nullptr, 0, 300, OpenTheQqSignIn);
  ASSERT_TRUE(PumpUntil([] { return g_seen.done && PopupManager::Instance().Types().empty(); }, 10000));
  g_wiresControls = nullptr;
  EXPECT_EQ((std::vector<PopupType>{kPopupLoginWindow, kPopupPartnerSignIn10}), g_seen.types);
  EXPECT_EQ(nullptr, loginWindow::Live());
  EXPECT_TRUE(UserStore::Instance().Session().IsLoggedIn());
  EXPECT_EQ(8080, UserStore::Instance().Session().Current().userId);
  EXPECT_TRUE(::IsWindowEnabled(g_main));
}

// ---- A login typed by the user ----

void TypeText(HWND window, const std::wstring& text) {
  for (wchar_t c : text) {
    const SHORT key = ::VkKeyScanW(c);
    const UINT vk = LOBYTE(key);
    ::SendMessageW(window, WM_KEYDOWN, vk, 1);
    ::SendMessageW(window, WM_CHAR, c, 1);
    ::SendMessageW(window, WM_KEYUP, vk, 0xC0000001);
  }
}

void CALLBACK TypeAndLogIn(HWND, UINT, UINT_PTR id, DWORD) {
  ::KillTimer(nullptr, id);
  loginWindow* login = loginWindow::Live();
  if (!login) return;
  HWND window = login->Handle();
  g_seen.visible = ::IsWindowVisible(window) != FALSE;
  // Where the shipped page puts them (the panel starts below the 32-pixel title bar).
  testing::ClickAt(window, 150, 32 + 36 + 14);  // the user name
  TypeText(window, L"bea_l");
  testing::ClickAt(window, 150, 32 + 76 + 14);  // the password
  TypeText(window, L"secret-1");
  testing::ClickAt(window, 90 + 7, 32 + 122 + 7);  // remember the password
  g_seen.tip = GetPageValue(window, "#loginuser");
  testing::ClickAt(window, 90 + 134, 32 + 152 + 17);  // the login button
  g_seen.done = true;
}

TEST_F(LoginWiresTest, ALoginTypedIntoTheShippedPageReachesThePortalAndKeepsTheAccount) {
  CannedReply reply;
  reply.body =
      R"({"code":1,"msg":"","data":{"user_id":"7070","username":"bea_l","nickname":"贝拉","token":"TK7070","hash":"H7070","logintype":1}})";
  PortalServer().SetReply("/api/account/login", reply);
  ::PostMessageW(g_main, WM_SHOW_LOGIN, 0, 0);
  ::SetTimer(nullptr, 0, 500, TypeAndLogIn);
  ASSERT_TRUE(PumpUntil([] { return g_seen.done && loginWindow::Live() == nullptr; }, 15000));
  PumpFor(300);  // the login change reaches the main window, which saves the account
  EXPECT_TRUE(g_seen.visible);
  EXPECT_EQ(L"bea_l", g_seen.tip);

  const auto asked = PortalServer().RequestsFor("/api/account/login");
  ASSERT_EQ(1u, asked.size());
  const std::string cipher = WideToUtf8(DesEncryptToHex("secret-1"));
  EXPECT_NE(std::string::npos, asked[0].query.find("username=bea_l")) << asked[0].query;
  EXPECT_NE(std::string::npos, asked[0].query.find("password=" + cipher)) << asked[0].query;
  EXPECT_TRUE(UserStore::Instance().Session().IsLoggedIn());
  EXPECT_EQ(7070, UserStore::Instance().Session().Current().userId);

  // What the file keeps, read again.
  UserStore& store = UserStore::Instance();
  store.Load();
  const RememberedAccount* kept = nullptr;
  for (const RememberedAccount& account : store.SavedAccounts())
    if (account.record.userId == 7070) kept = &account;
  ASSERT_NE(nullptr, kept);
  EXPECT_EQ(L"贝拉", FieldText(kept->record.name));
  EXPECT_EQ(1, kept->record.remember);
  EXPECT_EQ(0, kept->record.autoLogin);
  EXPECT_EQ(DesEncryptToHex("secret-1"), kept->password);
  EXPECT_EQ(8, kept->record.passwordLength);
}

}  // namespace
}  // namespace ludorax
