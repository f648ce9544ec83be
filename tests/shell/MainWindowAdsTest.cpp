// The main window's advertisements, in the frame tests' folder and portal: the replies come
// from the local server through the request worker as the window's own requests' replies
// do, the page shows the bottom advertisements, and the day's schedule asks the server for
// its advertisements and shows them in the real advertisement window. The schedule's timer
// is stepped by the test; its rules over time are AdRulesTest's.
#include <gtest/gtest.h>

#include "tests/shell/TestPortal.h"  // winsock2 before windows.h

#include <ctime>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "accounts/UserSession.h"
#include "accounts/UserStore.h"
#include "shared/BrowserConstants.h"
#include "shared/BrowserEventMsg.h"
#include "shared/HttpConstants.h"
#include "shared/HttpParam.h"
#include "shared/HttpRequestMgr.h"
#include "shared/SetupConf.h"
#include "shared/TextHelpers.h"
#include "shell/BasePopDialog.h"
#include "shell/BoxApp.h"
#include "shell/BoxWindowClass.h"
#include "shell/MainWindow.h"
#include "shell/MainWindowMessages.h"
#include "shell/PageCommandConstants.h"
#include "shell/PageDom.h"
#include "shell/PopupManager.h"
#include "shell/ShellConstants.h"
#include "shell/WebLinkOpener.h"
#include "tests/shared/MessagePump.h"
#include "tests/shell/PageProbe.h"
#include "tests/shell/PopupStandIn.h"

namespace ludorax {
namespace {

using testing::CannedReply;
using testing::LocalTestServer;
using testing::PageText;
using testing::PageValue;
using testing::PumpFor;
using testing::PumpUntil;
using testing::WindowRectOf;

constexpr int64_t kAdUserId = 4646;
constexpr char kBottomAdsPath[] = "/api/ads/bottom";
constexpr char kSchedulePath[] = "/api/ads/schedule";
constexpr char kContentPath[] = "/api/ads/content";

LocalTestServer& Portal() { return testing::PortalServer(); }
CSetupConf& Settings() { return *CSetupConf::GetInstance(); }

std::vector<std::wstring>& OpenedInBrowser() {
  static std::vector<std::wstring> opened;
  return opened;
}
void RecordWebLink(const std::wstring& url) { OpenedInBrowser().push_back(url); }

CannedReply Json(std::string body) {
  CannedReply reply;
  reply.body = std::move(body);
  return reply;
}

// Handles this thread's messages until `done`, except the page commands posted to the
// window, which are taken and kept instead of acted on.
std::vector<BrowserEventMsg> PumpTakingPageCommands(HWND window, const std::function<bool()>& done, DWORD timeoutMs) {
  std::vector<BrowserEventMsg> taken;
  const DWORD start = ::GetTickCount();
  while (!done() && ::GetTickCount() - start < timeoutMs) {
    ::MsgWaitForMultipleObjectsEx(0, nullptr, 10, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.hwnd == window && msg.message == WM_BROWSER_EVENT) {
        if (auto event = TakeBrowserEvent(msg.wParam)) taken.push_back(*event);
        continue;
      }
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    }
  }
  return taken;
}

class MainWindowAdsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterBoxWindowClass(::GetModuleHandleW(nullptr), nullptr); }

  void SetUp() override {
    // The advertisement window is the real one; the other pop-ups stay stand-ins, whose
    // modal runs return at once.
    PopupManager::Instance().SetDialogFactory([](PopupType type, int extra) -> std::unique_ptr<BasePopDialog> {
      if (type == kPopupAdNotice) return MakePopupDialog(type, extra);
      return std::make_unique<testing::StandInPopup>(type, true);
    });
    Portal().ClearRequests();
    main_ = std::make_unique<window>();
    ASSERT_EQ(1, main_->CreateCentered(900, 600, L"advertisements under test"));
    hwnd_ = main_->Handle();
    main_->ShowMain(true, false);
    ASSERT_TRUE(PumpUntil([] { return !UserStore::Instance().Session().IsBusy(); }, 15000));
    PumpFor(200);
    previousLauncher_ = SetWebLinkLauncher(&RecordWebLink);
    OpenedInBrowser().clear();
  }

  void TearDown() override {
    SetWebLinkLauncher(previousLauncher_);
    testing::CloseAllPopups();
    main_.reset();
    UserStore::Instance().Session().Logout();
    CBoxApp::Instance()->SetPendingLink(nullptr);
    // Later tests of this program log in too: their schedule finds nothing here.
    for (const char* path : {kBottomAdsPath, kSchedulePath, kContentPath}) {
      CannedReply none;
      none.status = 404;
      Portal().SetReply(path, none);
    }
  }

  void LogIn() {
    const std::string data = "{\"user_id\":\"" + std::to_string(kAdUserId) +
                             "\",\"token\":\"TK\",\"username\":\"ads\",\"logintype\":1}";
    ASSERT_TRUE(UserStore::Instance().Session().Login(false, false, data, 0, false));
  }

  // The reply of the path comes to the window as the request worker delivers it.
  void Deliver(const char* path, UINT message) {
    const std::string url = Portal().BaseUrl() + path;
    HttpRequestMgr::GetInstance().Post(std::make_unique<HttpParam>(kHttpGet, url.c_str(), "", hwnd_, message));
  }

  // The page command posted to the window by now, if any (not acted on).
  std::unique_ptr<BrowserEventMsg> TakePostedPageCommand() {
    MSG msg;
    if (!::PeekMessageW(&msg, hwnd_, WM_BROWSER_EVENT, WM_BROWSER_EVENT, PM_REMOVE)) return nullptr;
    return TakeBrowserEvent(msg.wParam);
  }

  std::vector<std::string> ContentQueries() const {
    std::vector<std::string> queries;
    for (const auto& request : Portal().RequestsFor(kContentPath)) queries.push_back(request.query);
    return queries;
  }

  testing::StandInFactory standIns_;  // the guest window's opener too
  std::unique_ptr<window> main_;
  HWND hwnd_ = nullptr;
  WebLinkLauncher previousLauncher_ = nullptr;
};

TEST_F(MainWindowAdsTest, BottomAdsTakeTurnsAndAClickOpensOnlyAWebPage) {
  Portal().SetReply(kBottomAdsPath, Json(R"({"code":1,"data":[
      {"name":"Game A","url":"http://127.0.0.1/a?gameid=3","open":"_blank","mode":"_gogame","text_color":"#ff0000"},
      {"name":"News","url":"http://example.com/news","open":"_web"},
      {"name":"Logout","url":"http://example.com/x","open":"_blank","mode":"_showlogout"},
      {"name":"Program","url":"file:///C:/x.exe","open":"_web"}]})"));
  Deliver(kBottomAdsPath, WM_HTTP_BOTTOM_ADS);
  ASSERT_TRUE(PumpUntil([&] { return PageValue(hwnd_, "#bottom_ad") == L"Game A"; }, 10000));
  EXPECT_EQ(L"#ff0000", GetPageStyle(hwnd_, "#bottom_ad", "color"));
  EXPECT_TRUE(::KillTimer(hwnd_, kTimerBottomAd));  // more than one entry: they take turns

  struct Row {
    const wchar_t* inView;
    const wchar_t* command;  // the page command posted, or null
    const wchar_t* url;      // its url, or the one opened in the browser
    const wchar_t* browserUrl;
  } rows[] = {
      {L"Game A", L"_gogame", L"http://127.0.0.1/a?gameid=3&pid=03006012", nullptr},
      {L"News", nullptr, nullptr, L"http://example.com/news&pid=03006013"},
      {L"Logout", nullptr, nullptr, nullptr},   // not a command that opens a page
      {L"Program", nullptr, nullptr, nullptr},  // not a web address
      {L"Game A", L"_gogame", L"http://127.0.0.1/a?gameid=3&pid=03006012", nullptr},  // round again
  };
  for (size_t i = 0; i < std::size(rows); ++i) {
    const Row& row = rows[i];
    SCOPED_TRACE(WideToUtf8(row.inView));
    if (i > 0) main_->RotateBottomAd();
    EXPECT_EQ(row.inView, PageValue(hwnd_, "#bottom_ad"));
    OpenedInBrowser().clear();
    main_->ClickBottomAd();
    const auto command = TakePostedPageCommand();
    if (row.command) {
      ASSERT_NE(nullptr, command);
      EXPECT_EQ(kHomeTabBrowserId, command->browserId);
      EXPECT_EQ(row.command, command->name);
      EXPECT_EQ(row.url, command->value);
    } else {
      EXPECT_EQ(nullptr, command);
    }
    EXPECT_EQ(row.browserUrl ? std::vector<std::wstring>{row.browserUrl} : std::vector<std::wstring>{},
              OpenedInBrowser());
  }

  // One entry is shown without turns.
  Portal().SetReply(kBottomAdsPath, Json(R"({"code":1,"data":[{"name":"Only","url":"http://example.com/"}]})"));
  Deliver(kBottomAdsPath, WM_HTTP_BOTTOM_ADS);
  ASSERT_TRUE(PumpUntil([&] { return PageValue(hwnd_, "#bottom_ad") == L"Only"; }, 10000));
  EXPECT_FALSE(::KillTimer(hwnd_, kTimerBottomAd));
}

TEST_F(MainWindowAdsTest, TheScheduleAsksForItsSlotsAndShowsEachAdvertisementOnceADay) {
  // One of the day's three is shown already, advertisement 3.
  Settings().SetValueByName(L"adtime", std::to_wstring(::_time64(nullptr)).c_str());
  Settings().SetValueByName(L"adtick", L"1");
  Settings().SetValueByName(L"adid", L"0|3");
  Portal().SetReply(kSchedulePath, Json(R"({"code":1,"data":["0","0","0"]})"));
  Portal().SetReply(kContentPath, Json(R"({"code":1,"data":{"id":"7","pop_type":"1","pop_close_time":"0",
      "title":"Spring event","url":"http://127.0.0.1/ev?gameid=3","button_text":"Play","open_mode":"_gogame",
      "pop_content":"Come and play"}})"));
  LogIn();
  // The login's schedule request; its reply arms the schedule's timer, which the test steps.
  ASSERT_TRUE(PumpUntil([&] { return ::KillTimer(hwnd_, kTimerAdSchedule) != FALSE; }, 10000));

  // Two slots are left of the day, both due at once. Both replies bring advertisement 7:
  // the first is shown, the second is a repeat.
  main_->StepAdSchedule();
  const std::string user = "uid=" + std::to_string(kAdUserId);
  ASSERT_TRUE(PumpUntil([&] { return ContentQueries().size() == 2; }, 10000));
  EXPECT_EQ((std::vector<std::string>{user + "&num=1", user + "&num=2"}), ContentQueries());
  ASSERT_TRUE(PumpUntil([] { return Settings().GetValueByName(L"adtick") == L"2"; }, 10000));
  PumpFor(300);  // the repeat's reply
  EXPECT_EQ(L"2", Settings().GetValueByName(L"adtick"));
  EXPECT_EQ(L"0|3|7", Settings().GetValueByName(L"adid"));

  const BasePopDialog* notice = PopupManager::Instance().Find(kPopupAdNotice, false);
  ASSERT_NE(nullptr, notice);
  HWND ad = notice->Handle();
  EXPECT_TRUE(::IsWindowVisible(ad));
  EXPECT_EQ(L"Spring event", PageText(ad, "#box1_title"));
  const RECT work = PrimaryWorkArea();
  const RECT placed = WindowRectOf(ad);
  EXPECT_EQ(work.right, placed.right);
  EXPECT_EQ(work.bottom, placed.bottom);

  // The repeat's slot asks for the next number; another repeat, and the numbers run out.
  main_->StepAdSchedule();
  ASSERT_TRUE(PumpUntil([&] { return ContentQueries().size() == 3; }, 10000));
  EXPECT_EQ(user + "&num=3", ContentQueries()[2]);
  PumpFor(300);
  main_->StepAdSchedule();
  main_->StepAdSchedule();
  PumpFor(300);
  EXPECT_EQ(3u, ContentQueries().size());
  EXPECT_EQ(L"2", Settings().GetValueByName(L"adtick"));
}

TEST_F(MainWindowAdsTest, WithoutALoginTheStepDropsTheScheduleAndItsTimer) {
  Settings().SetValueByName(L"adtime", L"");  // a new day
  Portal().SetReply(kSchedulePath, Json(R"({"code":1,"data":["0"]})"));
  LogIn();
  ASSERT_TRUE(PumpUntil([&] { return ::KillTimer(hwnd_, kTimerAdSchedule) != FALSE; }, 10000));
  UserStore::Instance().Session().Logout();
  ::SetTimer(hwnd_, kTimerAdSchedule, kTimerAdScheduleMs, nullptr);
  main_->StepAdSchedule();
  EXPECT_FALSE(::KillTimer(hwnd_, kTimerAdSchedule));
  // Logged in again, the old schedule is gone: nothing is asked for.
  LogIn();
  main_->StepAdSchedule();
  PumpFor(300);
  EXPECT_TRUE(ContentQueries().empty());
}

TEST_F(MainWindowAdsTest, TheLinkKeptForAfterTheLoginOpensOnlyAWebPage) {
  struct Row {
    const wchar_t* mode;
    const wchar_t* url;
    bool posted;
  } rows[] = {
      {L"_newwindow", L"https://example.com/event", true},
      {L"_showlogout", L"http://example.com/event", false},
      {L"_blank", L"file:///C:/Windows/notepad.exe", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(WideToUtf8(row.mode));
    UserStore::Instance().Session().Logout();
    Portal().ClearRequests();
    const std::pair<std::wstring, std::wstring> link{row.mode, row.url};
    CBoxApp::Instance()->SetPendingLink(&link);
    LogIn();
    const auto commands = PumpTakingPageCommands(
        hwnd_, [] { return !Portal().RequestsFor(kSchedulePath).empty(); }, 10000);
    ASSERT_FALSE(Portal().RequestsFor(kSchedulePath).empty());
    EXPECT_TRUE(CBoxApp::Instance()->PendingLink().first.empty());
    ASSERT_EQ(row.posted ? 1u : 0u, commands.size());
    if (row.posted) {
      EXPECT_EQ(row.mode, commands[0].name);
      EXPECT_EQ(row.url, commands[0].value);
    }
  }
}

}  // namespace
}  // namespace ludorax
