// The request queue: ids, order, notices to a window or a callback, cancelling, failures
// and shutdown, against the local test server.
#include <gtest/gtest.h>

#include "tests/fixtures/LocalTestServer.h"  // winsock2 before windows.h

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "shared/HttpRequestMgr.h"
#include "tests/shared/MessagePump.h"

using namespace ludorax;
using ludorax::testing::CannedReply;
using ludorax::testing::LocalTestServer;
using ludorax::testing::PumpUntil;

namespace {

constexpr UINT kReplyMessage = WM_APP + 40;
constexpr HttpTimeouts kShortManagerTimeouts{2000, 2000, 500};

CannedReply ManagerReply(int status, std::string body, DWORD delayMs = 0) {
  CannedReply reply;
  reply.status = status;
  reply.body = std::move(body);
  reply.delayMs = delayMs;
  return reply;
}

// A message-only window that records every reply message it is sent.
struct Reply_ {
  WPARAM ok;
  std::string text;
};
std::vector<Reply_> g_replies;

LRESULT CALLBACK ReplyProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kReplyMessage) {
    g_replies.push_back({wParam, reinterpret_cast<const char*>(lParam)});
    return 0;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

class ReplyWindow {
 public:
  ReplyWindow() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = ReplyProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"HttpRequestMgrTestWindow";
    RegisterClassW(&wc);
    hwnd_ = CreateWindowExW(0, wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
    g_replies.clear();
  }
  ~ReplyWindow() { DestroyWindow(hwnd_); }
  HWND Get() const { return hwnd_; }

 private:
  HWND hwnd_;
};

// Counts how many requests were freed and how many notices were made.
std::atomic<int> g_freed{0};
class CountedParam : public HttpParam {
 public:
  CountedParam(const std::string& url, std::atomic<int>* notices)
      : HttpParam(url.c_str(), [notices](IHttpParam*, bool, const char*) -> LRESULT {
          ++*notices;
          return 0;
        }) {}
  ~CountedParam() override { ++g_freed; }
};

class HttpRequestMgrTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server_.Start());
    g_freed = 0;
  }
  std::string Url(const std::string& path) const { return server_.BaseUrl() + path; }
  LocalTestServer server_;
};

}  // namespace

TEST_F(HttpRequestMgrTest, ManyQueuedRequestsReachTheWindowInOrder) {
  for (int i = 0; i < 12; ++i) server_.SetReply("/seq" + std::to_string(i), ManagerReply(200, "reply " + std::to_string(i)));
  ReplyWindow window;
  HttpRequestMgr manager;
  for (int i = 0; i < 12; ++i) {
    std::string url = Url("/seq" + std::to_string(i));
    int id = manager.Post(std::make_unique<HttpParam>(kHttpGet, url.c_str(), nullptr, window.Get(), kReplyMessage));
    EXPECT_EQ(id, i);  // the first request gets 0
  }
  ASSERT_TRUE(PumpUntil([] { return g_replies.size() == 12; }, 20000));
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(g_replies[i].ok, 1u);
    EXPECT_EQ(g_replies[i].text, "reply " + std::to_string(i));
  }
  auto seen = server_.Requests();
  ASSERT_EQ(seen.size(), 12u);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(seen[i].path, "/seq" + std::to_string(i));
  EXPECT_EQ(manager.Post(nullptr), -1);
}

TEST_F(HttpRequestMgrTest, GetAndPostWithParametersAndFailuresAsNotices) {
  server_.SetReply("/get", ManagerReply(200, "got"));
  server_.SetReply("/post", ManagerReply(200, "posted"));
  server_.SetReply("/missing", ManagerReply(404, "nope"));
  server_.SetReply("/broken", ManagerReply(500, "error page"));
  server_.SetReply("/slow", ManagerReply(200, "late", 3000));
  ReplyWindow window;
  HttpRequestMgr manager(kShortManagerTimeouts);

  auto get = std::make_unique<HttpParam>(kHttpGet, Url("/get").c_str(), nullptr, window.Get(), kReplyMessage);
  get->AddParam("name", "a&b");
  get->AddParamInt("n", 7);
  manager.Post(std::move(get));
  auto post = std::make_unique<HttpParam>(kHttpPost, Url("/post").c_str(), nullptr, window.Get(), kReplyMessage);
  post->AddParam("user", "x=y");
  post->AddParamChar("c", 'z');
  manager.Post(std::move(post));
  for (const char* path : {"/missing", "/broken", "/slow"})
    manager.Post(std::make_unique<HttpParam>(kHttpGet, Url(path).c_str(), nullptr, window.Get(), kReplyMessage));
  manager.Post(std::make_unique<HttpParam>(99, Url("/get").c_str(), nullptr, window.Get(), kReplyMessage));

  ASSERT_TRUE(PumpUntil([] { return g_replies.size() == 6; }, 20000));
  EXPECT_EQ(g_replies[0].ok, 1u);
  EXPECT_EQ(g_replies[0].text, "got");
  EXPECT_EQ(g_replies[1].ok, 1u);
  EXPECT_EQ(g_replies[1].text, "posted");
  for (int i = 2; i < 6; ++i) {  // 404, 500, time-out, unknown type
    EXPECT_EQ(g_replies[i].ok, 0u) << i;
    EXPECT_EQ(g_replies[i].text, "") << i;
  }
  EXPECT_EQ(server_.RequestsFor("/get").at(0).query, "name=a%26b&n=7");
  auto posted = server_.RequestsFor("/post").at(0);
  EXPECT_EQ(posted.method, "POST");
  EXPECT_EQ(posted.body, "user=x%3Dy&c=z");  // the query's "?" is not sent
  EXPECT_EQ(server_.RequestsFor("/get").size(), 1u);  // the unknown type sent nothing
}

TEST_F(HttpRequestMgrTest, CookiesThroughTheQueue) {
  server_.SetReply("/page", ManagerReply(200, "page"));
  std::string url = Url("/page");
  HttpRequestMgr manager;
  std::atomic<int> done{0};
  std::vector<std::pair<bool, std::string>> outcomes(2);

  auto set = std::make_unique<HttpParam>(url.c_str(), [&](IHttpParam*, bool ok, const char* text) -> LRESULT {
    outcomes[0] = {ok, text};
    ++done;
    return 0;
  });
  set->SetType(kHttpSetCookie);
  set->SetCookie("queued", "c%20d");
  manager.Post(std::move(set));
  auto get = std::make_unique<HttpParam>(url.c_str(), [&](IHttpParam* p, bool ok, const char* text) -> LRESULT {
    outcomes[1] = {ok, text};
    EXPECT_EQ(p->GetResponse(), text);
    ++done;
    return 0;
  });
  get->SetType(kHttpGetCookie);
  manager.Post(std::move(get));
  ASSERT_TRUE(PumpUntil([&] { return done == 2; }, 10000));
  EXPECT_TRUE(outcomes[0].first);
  EXPECT_TRUE(outcomes[1].first);
  EXPECT_NE(outcomes[1].second.find("queued=c d"), std::string::npos) << outcomes[1].second;

  HttpParam page(url.c_str());
  std::string text;
  EXPECT_TRUE(manager.Execute(&page, text));
  EXPECT_EQ(text, "page");
  EXPECT_NE(server_.RequestsFor("/page").back().Header("Cookie").find("queued=c%20d"), std::string::npos);
}

TEST_F(HttpRequestMgrTest, CancelFreesAQueuedRequestWithoutNotice) {
  server_.SetReply("/slow", ManagerReply(200, "slow", 800));
  server_.SetReply("/fast", ManagerReply(200, "fast"));
  HttpRequestMgr manager;
  std::atomic<int> notices{0};
  manager.Post(std::make_unique<CountedParam>(Url("/slow"), &notices));  // keeps the worker busy
  int second = manager.Post(std::make_unique<CountedParam>(Url("/fast"), &notices));
  int third = manager.Post(std::make_unique<CountedParam>(Url("/fast"), &notices));
  EXPECT_TRUE(manager.Cancel(second));
  EXPECT_EQ(g_freed, 1);
  EXPECT_FALSE(manager.Cancel(second));
  EXPECT_FALSE(manager.Cancel(1234));
  ASSERT_TRUE(PumpUntil([&] { return notices == 2; }, 10000));
  EXPECT_EQ(server_.RequestsFor("/fast").size(), 1u);
  EXPECT_TRUE(PumpUntil([] { return g_freed == 3; }, 2000));
  EXPECT_FALSE(manager.Cancel(third));  // already done
}

TEST_F(HttpRequestMgrTest, ShutdownFinishesTheCurrentRequestAndFreesTheRest) {
  server_.SetReply("/slow", ManagerReply(200, "slow", 600));
  ReplyWindow window;
  std::atomic<int> notices{0};
  {
    HttpRequestMgr manager;
    // The request in progress reports to a window of the thread that destroys the manager:
    // the join must let that message through instead of deadlocking.
    manager.Post(std::make_unique<HttpParam>(kHttpGet, Url("/slow").c_str(), nullptr, window.Get(), kReplyMessage));
    ASSERT_TRUE(server_.WaitForRequests(1, 5000));  // the worker is inside the first request
    for (int i = 0; i < 5; ++i) manager.Post(std::make_unique<CountedParam>(Url("/slow"), &notices));
  }
  ASSERT_EQ(g_replies.size(), 1u);
  EXPECT_EQ(g_replies[0].text, "slow");
  EXPECT_EQ(notices, 0);
  EXPECT_EQ(g_freed, 5);
  EXPECT_EQ(server_.Requests().size(), 1u);
}

TEST_F(HttpRequestMgrTest, TheProgramsManagerServesPostedRequests) {
  server_.SetReply("/global", ManagerReply(200, "global"));
  std::atomic<bool> done{false};
  std::string seen;
  HttpRequestMgr::GetInstance().Post(
      std::make_unique<HttpParam>(Url("/global").c_str(), [&](IHttpParam*, bool ok, const char* text) -> LRESULT {
        seen = ok ? text : "failed";
        done = true;
        return 0;
      }));
  ASSERT_TRUE(PumpUntil([&] { return done.load(); }, 10000));
  EXPECT_EQ(seen, "global");
}
