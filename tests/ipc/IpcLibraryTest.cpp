// The channel library's contract, called through its ordinals as the programs call it.
#include <gtest/gtest.h>

#include <string>

#include "outside/ipc/IpcApi.h"
#include "outside/ipc/IpcConstants.h"
#include "shared/PDUHead.h"
#include "tests/ipc/IpcTestSupport.h"

using ludorax::ipc::kIpcReceiveBufferSize;
using ludorax::ipc::kMaxMessageSize;
using ludorax::ipc::kQueueCapacity;

namespace {

class IpcLibrary : public ::testing::Test {
 protected:
  static constexpr int kChannel = 4242;
  void SetUp() override { ipc_test::UseOwnChannelNames(); }
  void TearDown() override { IpcClose(kChannel); }

  static bool Send(const std::string& s, int channel = kChannel) {
    return IpcSend(channel, s.data(), int(s.size())) != FALSE;
  }
  // One receive, as the receive thread makes it; nothing when the call says so.
  static std::string Receive(int channel = kChannel) {
    std::string buffer(kIpcReceiveBufferSize, '\x7F');
    int length = -1;
    if (!IpcReceive(channel, buffer.data(), &length)) return "<none>";
    EXPECT_GE(length, 1);
    EXPECT_LT(length, kIpcReceiveBufferSize);
    EXPECT_EQ(buffer[size_t(length)], '\0');
    return buffer.substr(0, size_t(length));
  }
};

}  // namespace

TEST_F(IpcLibrary, DropsMessagesForAChannelNobodyHasOpen) {
  EXPECT_FALSE(Send("lost"));
  EXPECT_EQ(Receive(), "<none>");
  ASSERT_TRUE(IpcOpen(kChannel));
  EXPECT_EQ(Receive(), "<none>");  // what was sent before the open is not there
}

TEST_F(IpcLibrary, DeliversWholeMessagesInOrder) {
  ASSERT_TRUE(IpcOpen(kChannel));
  ASSERT_TRUE(IpcOpen(kChannel));  // twice is harmless
  EXPECT_TRUE(Send("one"));
  EXPECT_TRUE(Send("two"));
  EXPECT_TRUE(Send("three"));
  EXPECT_EQ(Receive(), "onetwothree");
  EXPECT_EQ(Receive(), "<none>");  // and an empty channel answers at once

  // A receive never splits a message: the third does not fit beside the first two.
  std::string big(4000, 'x');
  for (char c : {'a', 'b', 'c'}) {
    big[0] = c;
    EXPECT_TRUE(Send(big));
  }
  std::string first = Receive();
  EXPECT_EQ(first.size(), 8000u);
  EXPECT_EQ(first[0], 'a');
  EXPECT_EQ(first[4000], 'b');
  EXPECT_EQ(Receive().substr(0, 1), "c");
}

TEST_F(IpcLibrary, CloseDropsWhatIsPendingAndReopenWorks) {
  ASSERT_TRUE(IpcOpen(kChannel));
  EXPECT_TRUE(Send("pending"));
  EXPECT_TRUE(IpcClose(kChannel));
  EXPECT_FALSE(Send("after close"));
  EXPECT_EQ(Receive(), "<none>");
  ASSERT_TRUE(IpcOpen(kChannel));
  EXPECT_EQ(Receive(), "<none>");
  EXPECT_TRUE(Send("again"));
  EXPECT_EQ(Receive(), "again");
}

TEST_F(IpcLibrary, RefusesMessagesOutsideItsLimits) {
  ASSERT_TRUE(IpcOpen(kChannel));
  std::string largest(size_t(kMaxMessageSize), 'm');
  struct Case {
    const char* name;
    const char* data;
    int length;
    bool sent;
  } cases[] = {
      {"null data", nullptr, 3, false},
      {"empty", "x", 0, false},
      {"negative length", "x", -5, false},
      {"larger than a receive can hold", largest.c_str(), kMaxMessageSize + 1, false},
      {"largest", largest.c_str(), kMaxMessageSize, true},
  };
  for (const Case& c : cases) EXPECT_EQ(IpcSend(kChannel, c.data, c.length) != FALSE, c.sent) << c.name;
  EXPECT_EQ(Receive(), largest);
  int length = 0;
  EXPECT_FALSE(IpcReceive(kChannel, nullptr, &length));
  char buffer[16];
  EXPECT_FALSE(IpcReceive(kChannel, buffer, nullptr));
  EXPECT_FALSE(IpcReceive(kChannel + 1, std::string(kIpcReceiveBufferSize, '\0').data(), &length));  // not ours
}

TEST_F(IpcLibrary, AFullQueueRefusesUntilItIsDrained) {
  ASSERT_TRUE(IpcOpen(kChannel));
  std::string message(1000, 'q');
  int accepted = 0;
  while (Send(message) && accepted < 1000) ++accepted;
  EXPECT_EQ(accepted, int(kQueueCapacity / (message.size() + 4)));
  int drained = 0;
  for (std::string got; (got = Receive()) != "<none>";) drained += int(got.size() / message.size());
  EXPECT_EQ(drained, accepted);
  EXPECT_TRUE(Send(message));
}

TEST_F(IpcLibrary, AReceiverThatDiedWithoutClosingIsNobody) {
  constexpr int kPeerChannel = 4343;
  ASSERT_TRUE(IpcOpen(kChannel));  // unused: the peer's hello goes to channel 0, not here
  ludorax::UniqueHandle peer = ipc_test::StartPeer(kPeerChannel);
  ASSERT_TRUE(peer);
  std::string message(9000, 'd');
  bool reached = false;
  for (int i = 0; i < 30000 && !reached; ++i) {  // until the peer has its channel open
    reached = Send(message, kPeerChannel);
    if (!reached) ::Sleep(1);
  }
  ASSERT_TRUE(reached);
  ::TerminateProcess(peer.Get(), 9);
  ::WaitForSingleObject(peer.Get(), 10000);
  // This process still maps the channel, so it exists; once its queue is full the
  // library finds its receiver gone and refuses from then on.
  int accepted = 0;
  while (Send(message, kPeerChannel) && accepted < 100) ++accepted;
  EXPECT_LT(accepted, 100);
  EXPECT_FALSE(Send(message, kPeerChannel));
}

TEST_F(IpcLibrary, AChannelIsNotTakenFromALiveReceiverButFromOneThatEnded) {
  constexpr int kMainChannel = 0;  // where the peer greets and echoes
  constexpr int kPeerChannel = 4444;
  ASSERT_TRUE(IpcOpen(kMainChannel));
  ludorax::UniqueHandle peer = ipc_test::StartPeer(kPeerChannel);
  ASSERT_TRUE(peer);
  // Polls channel 0 until a message of that command arrives.
  auto awaitCommand = [&](int command) {
    const std::string wanted = "command:" + std::to_string(command) + "\r\n";
    for (int i = 0; i < 30000; ++i) {
      const std::string got = Receive(kMainChannel);
      if (got.find(wanted) != std::string::npos) return true;
      if (got == "<none>") ::Sleep(1);
    }
    return false;
  };
  ASSERT_TRUE(awaitCommand(ipc_test::kHello)) << "the peer never said hello";

  EXPECT_FALSE(IpcOpen(kPeerChannel));  // the peer still listens there
  const auto ping = ludorax::EncodeRequest(ipc_test::kPing, "0");
  ASSERT_TRUE(ping);
  EXPECT_TRUE(Send(*ping, kPeerChannel));
  EXPECT_TRUE(awaitCommand(ipc_test::kEcho)) << "the peer lost its channel";

  ::TerminateProcess(peer.Get(), 9);  // ends without closing, as a crash would
  ASSERT_EQ(::WaitForSingleObject(peer.Get(), 10000), WAIT_OBJECT_0);
  EXPECT_TRUE(IpcOpen(kPeerChannel));
  EXPECT_TRUE(Send("mine now", kPeerChannel));
  EXPECT_EQ(Receive(kPeerChannel), "mine now");
  IpcClose(kPeerChannel);
  IpcClose(kMainChannel);
}
