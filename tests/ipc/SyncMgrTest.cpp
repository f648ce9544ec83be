// The channel client over the real library: the main program's side with its window, the
// game host's side with its listener, and two processes exchanging many messages.
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "outside/ipc/IpcApi.h"
#include "shared/PDUHead.h"
#include "shared/SyncMgr.h"
#include "tests/ipc/IpcTestSupport.h"

using namespace ludorax;
using ipc_test::SyncMessage;

namespace {

class SyncMgrTest : public ::testing::Test {
 protected:
  void SetUp() override { ipc_test::UseOwnChannelNames(); }
  void TearDown() override { CSyncMgr::Destroy(); }
};

class Inbox : public IMsgProcess {
 public:
  void OnMessage(int command, const char* body, int length) override {
    std::lock_guard guard(lock_);
    got_.push_back({command, std::string(body, size_t(length))});
    arrived_.notify_all();
  }
  std::vector<SyncMessage> WaitFor(size_t count) {
    std::unique_lock guard(lock_);
    arrived_.wait_for(guard, std::chrono::seconds(10), [&] { return got_.size() >= count; });
    return got_;
  }

 private:
  std::mutex lock_;
  std::condition_variable arrived_;
  std::vector<SyncMessage> got_;
};

std::string ReceiveRaw(int channel, int waitMs = 2000) {
  std::string buffer(ipc::kIpcReceiveBufferSize, '\0');
  int length = 0;
  for (int i = 0; i < waitMs; ++i) {
    if (IpcReceive(channel, buffer.data(), &length)) return buffer.substr(0, size_t(length));
    ::Sleep(1);
  }
  return "<none>";
}

}  // namespace

TEST_F(SyncMgrTest, TwoProcessesExchangeTenThousandMessagesInOrder) {
  constexpr int kMessages = 10000;
  constexpr int kInFlight = 64;
  constexpr int kPeerChannel = 7;
  ipc_test::SyncWindow window;
  ASSERT_TRUE(window.Get());
  CSyncMgr* sync = CSyncMgr::GetInstance();
  sync->Init(window.Get());
  ludorax::UniqueHandle peer = ipc_test::StartPeer(kPeerChannel);
  ASSERT_TRUE(peer);

  auto hello = window.Next(30000);
  ASSERT_TRUE(hello) << "the peer never said hello";
  EXPECT_EQ(hello->command, ipc_test::kHello);
  EXPECT_EQ(hello->body, "");  // an empty body arrives as an empty text

  int sent = 0, received = 0;
  while (received < kMessages) {
    while (sent < kMessages && sent - received < kInFlight) {
      sync->Send(kPeerChannel, ipc_test::kPing, std::to_string(sent++).c_str());
    }
    auto echo = window.Next(10000);
    ASSERT_TRUE(echo) << "lost after " << received << " echoes";
    ASSERT_EQ(echo->command, ipc_test::kEcho);
    ASSERT_EQ(echo->body, std::to_string(received)) << "out of order or duplicated";
    ++received;
  }
  EXPECT_FALSE(window.Next(100)) << "more echoes than pings";
  sync->Send(kPeerChannel, ipc_test::kQuit, nullptr);
  EXPECT_EQ(ipc_test::WaitForExit(peer.Get(), 30000), 0u) << "the peer saw pings lost or out of order";
}

TEST_F(SyncMgrTest, GameHostSideSendsToChannelZeroAndHearsItsListener) {
  constexpr int kTab = 12;
  ASSERT_TRUE(IpcOpen(kMainProgramChannel));  // stands in for the main program
  Inbox inbox;
  CSyncMgr* sync = CSyncMgr::GetInstance();
  sync->SetListener(&inbox);
  sync->Init(kTab);

  sync->Send(9, "x");
  EXPECT_EQ(ReceiveRaw(kMainProgramChannel), "XERIT 1.0 REQ\r\ncommand:9\r\ncontent_length:1\r\n\r\nx");
  sync->Send(9, std::string(kSendBufferSize, 'y').c_str());  // too long: refused, not cut
  EXPECT_EQ(ReceiveRaw(kMainProgramChannel, 50), "<none>");

  // Two messages in one send arrive as one block and are both delivered, in order.
  std::string two = EncodeRequest(2, "show").value() + EncodeRequest(4, "").value();
  ASSERT_TRUE(IpcSend(kTab, two.data(), int(two.size())));
  auto got = inbox.WaitFor(2);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].command, 2);
  EXPECT_EQ(got[0].body, "show");
  EXPECT_EQ(got[1].command, 4);
  EXPECT_EQ(got[1].body, "");
  IpcClose(kMainProgramChannel);
  CSyncMgr::Destroy();  // before the listener goes
}

TEST_F(SyncMgrTest, DestroyClosesTheChannelForGood) {
  constexpr int kTab = 13;
  CSyncMgr::GetInstance()->Init(kTab);
  std::string hello = EncodeRequest(0, "").value();
  EXPECT_TRUE(IpcSend(kTab, hello.data(), int(hello.size())));
  CSyncMgr::Destroy();
  // The receive thread is gone, so nothing opens the channel again.
  ::Sleep(20);
  EXPECT_FALSE(IpcSend(kTab, hello.data(), int(hello.size())));
}

TEST_F(SyncMgrTest, ADeadNotifyWindowGetsNothingButTheListenerStillHears) {
  HWND gone = nullptr;
  {
    ipc_test::SyncWindow window;
    gone = window.Get();
  }
  Inbox inbox;
  CSyncMgr* sync = CSyncMgr::GetInstance();
  sync->SetListener(&inbox);
  sync->Init(gone);
  std::string message = EncodeRequest(11, "ready").value();
  ASSERT_TRUE(IpcSend(kMainProgramChannel, message.data(), int(message.size())));
  auto got = inbox.WaitFor(1);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].command, 11);
  EXPECT_EQ(got[0].body, "ready");
  MSG msg;
  EXPECT_FALSE(::PeekMessageW(&msg, nullptr, WM_SYNC_RECV, WM_SYNC_RECV, PM_REMOVE));
  CSyncMgr::Destroy();  // before the listener goes
}
