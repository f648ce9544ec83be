// Statistics events, clicks and shows reach the local test server with the exact query
// texts; immediate sends happen on the caller's thread; the worker drains at stop.
#include <gtest/gtest.h>

#include "tests/fixtures/LocalTestServer.h"  // winsock2 before windows.h

#include <atomic>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

#include "shared/BoxStat.h"
#include "shared/ConfigIds.h"
#include "shared/StartupGate.h"

using namespace ludorax;
using ludorax::testing::CannedReply;
using ludorax::testing::LocalTestServer;
using ludorax::testing::RecordedRequest;

namespace {

class BoxStatTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server_.Start());
    CannedReply ok;
    ok.body = "1";
    server_.SetReply("/stat/event", ok);
    server_.SetReply("/stat/click", ok);
  }

  // The formats a deployment's config.xml holds, pointed at the test server.
  CBoxStat::Sources Sources() {
    std::wstring base = server_.BaseUrlW();
    return {[base](int id) -> std::wstring {
              if (id == kUrlStatEvent) return base + L"/stat/event?ch=%s&ver=%s&pcid=%s&t=%d&ev=%s&val=%s";
              if (id == kUrlStatClick) return base + L"/stat/click?act=%s&ch=%s&ver=%s&pcid=%s&code=%s";
              return {};
            },
            [this](int key) -> std::wstring {
              ++settingReads_;
              if (key == 0) return L"0123abcd";
              if (key == 2) return L"77";
              return {};
            }};
  }

  // The query of an event with its time taken out, which is checked against the clock.
  std::string EventQueryWithoutTime(const RecordedRequest& request, long long before) {
    std::string query = request.query;
    size_t t = query.find("&t=");
    size_t end = query.find('&', t + 1);
    if (t == std::string::npos || end == std::string::npos) return query;
    long long stamp = std::stoll(query.substr(t + 3, end - t - 3));
    EXPECT_GE(stamp, before);
    EXPECT_LE(stamp, _time64(nullptr));
    return query.erase(t, end - t);
  }

  LocalTestServer server_;
  std::atomic<int> settingReads_{0};
};

constexpr HttpTimeouts kShort{2000, 2000, 2000};

}  // namespace

TEST_F(BoxStatTest, QueuedEventsClicksAndShowsArriveInOrderWithTheirQueryTexts) {
  long long before = _time64(nullptr);
  CBoxStat stat(Sources(), kShort);
  ASSERT_TRUE(stat.Start());
  EXPECT_FALSE(stat.Start());  // one worker
  stat.Post(kStatInit, L"from=3");
  stat.Post(kStatStart, L"");
  stat.PostClick(0, 0, nullptr);
  stat.PostClick(58, 1, L"&gid=5&sid=2");
  stat.PostClick(59, 0, nullptr);  // outside the table: ignored
  stat.PostClick(-1, 1, nullptr);
  stat.PostClick(7, 0, L"");
  ASSERT_TRUE(server_.WaitForRequests(5, 10000));
  stat.Stop();
  auto seen = server_.Requests();
  ASSERT_EQ(seen.size(), 5u);
  EXPECT_EQ(seen[0].path, "/stat/event");
  EXPECT_EQ(EventQueryWithoutTime(seen[0], before), "ch=77&ver=3000&pcid=0123abcd&ev=init&val=from=3");
  EXPECT_EQ(EventQueryWithoutTime(seen[1], before), "ch=77&ver=3000&pcid=0123abcd&ev=start&val=");
  EXPECT_EQ(seen[2].path, "/stat/click");
  EXPECT_EQ(seen[2].query, "act=ludorax_click&ch=77&ver=3000&pcid=0123abcd&code=03001001");
  EXPECT_EQ(seen[3].query, "act=show&ch=77&ver=3000&pcid=0123abcd&code=03601048&gid=5&sid=2");
  EXPECT_EQ(seen[4].query, "act=ludorax_click&ch=77&ver=3000&pcid=0123abcd&code=03001099");
  EXPECT_EQ(settingReads_, 2);  // machine id and channel are read once and kept
}

TEST_F(BoxStatTest, SendNowGoesOutOnTheCallersThreadWithEveryEventName) {
  CBoxStat stat(Sources(), kShort);  // no worker started, as in the crash reporter
  const char* names[] = {"install", "start", "crash", "uninstall", "quit", "override", "init", "gamecrash"};
  long long before = _time64(nullptr);
  for (int type = 0; type < 8; ++type) {
    stat.SendNow(type, type == kStatQuit ? L"utime=12" : L"v");
    auto seen = server_.Requests();  // already there when SendNow returns
    ASSERT_EQ(seen.size(), size_t(type + 1)) << names[type];
    std::string expected = std::string("ch=77&ver=3000&pcid=0123abcd&ev=") + names[type] +
                           (type == kStatQuit ? "&val=utime=12" : "&val=v");
    EXPECT_EQ(EventQueryWithoutTime(seen.back(), before), expected);
  }
}

TEST_F(BoxStatTest, StopDrainsTheQueueOnceAndLaterPostsStayUnsent) {
  CBoxStat stat(Sources(), kShort);
  for (int i = 0; i < 6; ++i) stat.PostClick(i, 0, nullptr);
  ASSERT_TRUE(stat.Start());
  stat.Stop();  // returns only when the worker has sent the queue and ended
  EXPECT_EQ(server_.Requests().size(), 6u);
  stat.Stop();  // a second stop does nothing
  EXPECT_FALSE(stat.Start());
  stat.PostClick(0, 0, nullptr);
  Sleep(200);
  EXPECT_EQ(server_.Requests().size(), 6u);
}

// The program closes the gate before its workers start and opens it once its window has painted.
TEST_F(BoxStatTest, TheWorkerSendsNothingUntilTheStartupGateOpens) {
  struct OpenAtEnd {
    ~OpenAtEnd() { OpenStartupGate(); }
  } openAtEnd;
  CloseStartupGate();
  CBoxStat stat(Sources(), kShort);
  ASSERT_TRUE(stat.Start());
  stat.Post(kStatInit, L"from=3");
  Sleep(300);
  EXPECT_TRUE(server_.Requests().empty());
  OpenStartupGate();
  EXPECT_TRUE(server_.WaitForRequests(1, 10000));
}

TEST_F(BoxStatTest, MissingOrUnfitFormatsSendNothing) {
  struct Row {
    const char* name;
    std::wstring format;
  } rows[] = {
      {"missing", L""},
      {"integer where a text goes", server_.BaseUrlW() + L"/stat/event?ch=%d"},
      {"too many conversions", server_.BaseUrlW() + L"/stat/event?%s%s%s%s%s%s%s"},
  };
  for (const Row& row : rows) {
    CBoxStat::Sources sources{[&](int) { return row.format; }, [](int) { return std::wstring(L"x"); }};
    CBoxStat stat(sources, kShort);
    stat.SendNow(kStatInstall, L"");
    EXPECT_TRUE(server_.Requests().empty()) << row.name;
  }
}

TEST_F(BoxStatTest, IdsAreFilledOnceWhenManyThreadsSendAtOnce) {
  CBoxStat stat(Sources(), kShort);
  ASSERT_TRUE(stat.Start());
  std::vector<std::thread> senders;
  for (int i = 0; i < 4; ++i) senders.emplace_back([&stat] { stat.SendNow(kStatQuit, L"utime=1"); });
  for (int i = 0; i < 4; ++i) stat.Post(kStatStart, L"");
  for (auto& t : senders) t.join();
  stat.Stop();
  auto seen = server_.Requests();
  ASSERT_EQ(seen.size(), 8u);
  for (const auto& request : seen) EXPECT_NE(request.query.find("ch=77&ver=3000&pcid=0123abcd&"), std::string::npos);
  EXPECT_EQ(settingReads_, 2);
}
