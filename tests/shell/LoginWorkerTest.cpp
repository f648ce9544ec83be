// The main window's silent login against the local portal: which login it tries, when it
// asks the window for the login window (with the portal's tip), the start-up requests, and
// that a second run is refused while one is going.
#include <gtest/gtest.h>

#include "tests/fixtures/LocalTestServer.h"  // winsock2 before windows.h

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "accounts/AccountRecords.h"
#include "accounts/PendingPassword.h"
#include "accounts/UserSession.h"
#include "accounts/UserStore.h"
#include "shared/ConfigXml.h"
#include "shared/HttpRequestMgr.h"
#include "shared/PostedPayload.h"
#include "shared/TextHelpers.h"
#include "shell/LoginWorker.h"
#include "shell/MainWindowMessages.h"
#include "tests/shared/TempFolder.h"

namespace ludorax {
namespace {

using testing::CannedReply;
using testing::LocalTestServer;

CannedReply Json(const std::string& body) {
  CannedReply reply;
  reply.body = body;
  return reply;
}

// Records the queued requests; can hold the worker inside Post until released.
class RecordingHttp : public IHttpRequestMgr {
 public:
  bool Execute(IHttpParam*, std::string&) override { return false; }
  bool ExecuteNoResult(IHttpParam*) override { return false; }
  int Post(std::unique_ptr<IHttpParam> param) override {
    if (hold) ::WaitForSingleObject(release.Get(), 10000);
    std::lock_guard<std::mutex> lock(mutex_);
    urls_.push_back(param->GetUrl());
    return static_cast<int>(urls_.size());
  }
  bool Cancel(int) override { return false; }
  std::vector<std::string> Urls() {
    std::lock_guard<std::mutex> lock(mutex_);
    return urls_;
  }
  std::atomic<bool> hold{false};
  UniqueHandle release{::CreateEventW(nullptr, TRUE, FALSE, nullptr)};

 private:
  std::mutex mutex_;
  std::vector<std::string> urls_;
};

class LoginWorkerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server_.Start());
    const std::string base = server_.BaseUrl();
    const std::string config =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?><config>"
        "<setting name=\"PORTAL_DOMAIN\">127.0.0.1</setting>"
        "<url id=\"13\">" + base + "/api/guest</url>"
        "<url id=\"14\">" + base + "/api/ads/bottom</url>"
        "<url id=\"19\">" + base + "/api/login/auto?uid=%I64d&amp;hash=%s&amp;from=%d&amp;ver=%s</url>"
        "<url id=\"112\">" + base + "/api/update?ver=%s&amp;t=%I64d</url>"
        "</config>";
    config_ = std::make_unique<CConfigXml>(folder_.Write(L"config.xml", config));
    store_ = std::make_unique<UserStore>(UserStorePlaces{folder_.Path(), folder_.Path(), nullptr});
    session_ = std::make_unique<UserSession>(*store_, *config_);
    worker_ = std::make_unique<LoginWorker>(*session_, *store_, *config_, http_);
    window_ = ::CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
  }
  void TearDown() override {
    worker_.reset();
    ::DestroyWindow(window_);
  }

  // Runs one login to its end; true when the window was asked for the login window.
  bool RunAndCheckLoginAsked(const LaunchParams& launch, std::string* tip = nullptr) {
    EXPECT_TRUE(worker_->Start(window_, launch, true));
    worker_->Join();
    EXPECT_FALSE(session_->IsBusy());
    MSG msg;
    if (!::PeekMessageW(&msg, window_, WM_SHOW_LOGIN, WM_SHOW_LOGIN, PM_REMOVE)) return false;
    auto text = TakePostedPayload<char[]>(msg.lParam);
    if (tip) *tip = text ? text.get() : "";
    return true;
  }

  TempFolder folder_;
  LocalTestServer server_;
  RecordingHttp http_;
  std::unique_ptr<CConfigXml> config_;
  std::unique_ptr<UserStore> store_;
  std::unique_ptr<UserSession> session_;
  std::unique_ptr<LoginWorker> worker_;
  HWND window_ = nullptr;
};

TEST_F(LoginWorkerTest, WithNothingToLogInWithTheLoginWindowIsAskedForAndStartupDataRequested) {
  std::string tip = "unset";
  EXPECT_TRUE(RunAndCheckLoginAsked(LaunchParams{}, &tip));
  EXPECT_EQ("", tip);
  EXPECT_FALSE(session_->IsLoggedIn());
  EXPECT_TRUE(server_.RequestsFor("/api/guest").empty());
  auto urls = http_.Urls();
  ASSERT_EQ(2u, urls.size());
  EXPECT_EQ(0u, urls[0].find(server_.BaseUrl() + "/api/update?ver=3000&t="));
  EXPECT_EQ(server_.BaseUrl() + "/api/ads/bottom", urls[1]);
}

TEST_F(LoginWorkerTest, AGameIdWithoutSavedAccountsLogsInAGuest) {
  server_.SetReply("/api/guest", Json(R"({"code":1,"data":{"user_id":"900","token":"NEWT","logintype":5,"timeout":"120"}})"));
  LaunchParams launch;
  launch.gid = 5;
  EXPECT_FALSE(RunAndCheckLoginAsked(launch));
  EXPECT_TRUE(session_->IsLoggedIn());
  EXPECT_TRUE(session_->IsGuest());
}

TEST_F(LoginWorkerTest, AFailedGuestLoginAsksForTheLoginWindow) {
  server_.SetReply("/api/guest", Json(R"({"code":0})"));
  LaunchParams launch;
  launch.url = L"http://127.0.0.1/game";
  EXPECT_TRUE(RunAndCheckLoginAsked(launch));
  EXPECT_EQ(1u, server_.RequestsFor("/api/guest").size());
  EXPECT_FALSE(session_->IsLoggedIn());
}

TEST_F(LoginWorkerTest, ARefusedAutomaticLoginHandsThePortalsTipToTheWindowAndStops) {
  UserInfo saved;
  saved.userId = 501;
  saved.autoLogin = 1;
  saved.remember = 1;
  saved.hash = "HASH501";
  store_->SaveCurrent(saved);
  server_.SetReply("/api/login/auto", Json(R"({"code":0,"msg":"expired"})"));
  std::string tip;
  EXPECT_TRUE(RunAndCheckLoginAsked(LaunchParams{}, &tip));
  EXPECT_EQ("expired", tip);
  EXPECT_TRUE(http_.Urls().empty());  // the worker ended at the tip
}

TEST_F(LoginWorkerTest, TheAutomaticLoginSendsTheCommandLinesLaunchSource) {
  UserInfo saved;
  saved.userId = 502;
  saved.autoLogin = 1;
  saved.hash = "HASH502";
  store_->SaveCurrent(saved);
  server_.SetReply("/api/login/auto", Json(R"({"code":1,"data":{"user_id":"502","token":"T","username":"u"}})"));
  LaunchParams launch;
  launch.from = 102;  // a start from the desktop shortcut
  EXPECT_FALSE(RunAndCheckLoginAsked(launch));
  EXPECT_TRUE(session_->IsLoggedIn());
  const auto requests = server_.RequestsFor("/api/login/auto");
  ASSERT_EQ(1u, requests.size());
  EXPECT_EQ("uid=502&hash=HASH502&from=102&ver=3000", requests[0].query);
}

TEST_F(LoginWorkerTest, ASecondRunIsRefusedWhileOneIsGoing) {
  http_.hold = true;
  ASSERT_TRUE(worker_->Start(window_, LaunchParams{}, true));
  EXPECT_TRUE(worker_->Running());
  EXPECT_FALSE(worker_->Start(window_, LaunchParams{}, true));
  ::SetEvent(http_.release.Get());
  worker_->Join();
  EXPECT_FALSE(worker_->Running());
  http_.hold = false;
  EXPECT_TRUE(worker_->Start(window_, LaunchParams{}, false));  // the next one may run
  worker_->Join();
}

}  // namespace
}  // namespace ludorax
