#include "tests/shell/TestPortal.h"  // winsock2 before windows.h

#include "tests/shell/PopupTestPortal.h"

#include <gtest/gtest.h>

#include <string>

#include "accounts/UserSession.h"
#include "accounts/UserStore.h"
#include "shared/TextHelpers.h"
#include "shell/BoxWindowClass.h"
#include "shell/MainWindow.h"
#include "tests/shared/MessagePump.h"
#include "tests/shell/StartupLoginRequest.h"

namespace ludorax::testing {

namespace {

constexpr int64_t kTestUserId = 5151;

// Its configuration, the test page of pop-up type 8 ("#close" calls view.close()), and the
// requests that the main window makes on its own answered.
const auto* const g_portal = ::testing::AddGlobalTestEnvironment(new TestPortal(
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<config>\n"
    "<setting name=\"PORTAL_DOMAIN\">127.0.0.1</setting>\n"
    "<url id=\"12\">{portal}/stat/event?channel=%s&amp;ver=%s&amp;pcid=%s&amp;time=%d&amp;event=%s&amp;value=%s</url>\n"
    "<url id=\"15\">{portal}/stat/click?%s</url>\n"
    "<url id=\"20\">{portal}/api/bind/status?x=1</url>\n"
    "<url id=\"25\">{portal}/api/ads/schedule</url>\n"
    "<url id=\"114\">{portal}/api/session/end</url>\n"
    "<url id=\"1000\">setup.html</url>\n"
    "<url id=\"1002\">update.html</url>\n"
    "<url id=\"1004\">about.html</url>\n"
    "<url id=\"1008\">close-test.html</url>\n"
    "<url id=\"1009\">browser-popup.html</url>\n"
    "<url id=\"1011\">alarm.html</url>\n"
    "<rect id=\"9\">2,32,638,478</rect>\n"
    "<size id=\"0\">560,420</size>\n"
    "<size id=\"2\">480,360</size>\n"
    "<size id=\"4\">400,300</size>\n"
    "<size id=\"8\">300,200</size>\n"
    "<size id=\"9\">640,480</size>\n"
    "<size id=\"11\">300,180</size>\n"
    "<size id=\"100\">900,600</size>\n"
    "<size id=\"108\">6,6</size>\n"
    "<string id=\"34\">Guest</string>\n"
    "<string id=\"100\">" + WideToUtf8(kPopupTestMainTitle) + "</string>\n"
    "</config>\n",
    {"/stat/event", "/stat/click", "/api/session/end", "/api/ads/schedule"},
    {{L"res\\html\\close-test.html",
      "<html><body style=\"margin:0\"><div id=\"close\" style=\"width:60px;height:40px\" "
      "onclick=\"view.close()\">close</div></body></html>\n"}}));

}  // namespace

bool LogInTestUser() {
  const std::string data = "{\"user_id\":\"" + std::to_string(kTestUserId) +
                           "\",\"token\":\"TK\",\"username\":\"Bea\",\"logintype\":1}";
  return UserStore::Instance().Session().Login(true, true, data, 0, false);
}

void ForgetTestUser() {
  UserStore& store = UserStore::Instance();
  store.Session().SetBusy(false);
  store.Session().Logout();
  store.DeleteAccount(kTestUserId);
  store.Save();
}

void PopupMainWindowTest::SetUpTestSuite() { RegisterBoxWindowClass(::GetModuleHandleW(nullptr), nullptr); }

void PopupMainWindowTest::SetUp() {
  main_ = std::make_unique<window>();
  ASSERT_EQ(1, main_->CreateCentered(kPopupTestMainWidth, kPopupTestMainHeight, kPopupTestMainTitle));
  // Its start-up login asks for the login window, which would wait for a user.
  ASSERT_TRUE(TakeStartupLoginRequest(main_->Handle()));
  main_->ShowMain(true, false);
  PumpFor(100);
}

void PopupMainWindowTest::TearDown() {
  ForgetTestUser();
  main_.reset();
  MSG m;
  while (::PeekMessageW(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
  }
}

}  // namespace ludorax::testing
