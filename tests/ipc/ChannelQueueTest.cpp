// The message ring on its own: whole messages in order, wrapping, refusing when full,
// and never handing out a message in pieces.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "outside/ipc/ChannelQueue.h"

using ludorax::ipc::CChannelQueue;

namespace {
struct Ring {
  explicit Ring(uint32_t capacity) : memory(CChannelQueue::RegionSize(capacity)), queue(memory.data(), capacity) {
    queue.Reset();
  }
  bool Push(const std::string& s) { return queue.Push(s.data(), uint32_t(s.size())); }
  std::string Pop(uint32_t room) {
    std::string out(room, '\0');
    out.resize(queue.PopInto(out.data(), room));
    return out;
  }
  std::vector<char> memory;
  CChannelQueue queue;
};
}  // namespace

TEST(ChannelQueue, KeepsOrderAcrossTheWrap) {
  Ring ring(32);  // room for two 10-byte messages with their length prefixes
  for (int round = 0; round < 10; ++round) {
    std::string a = "a" + std::string(9, char('0' + round)), b = "b" + std::string(9, char('0' + round));
    ASSERT_TRUE(ring.Push(a)) << round;
    ASSERT_TRUE(ring.Push(b)) << round;
    EXPECT_FALSE(ring.Push("c")) << round;  // full
    EXPECT_EQ(ring.Pop(100), a + b) << round;
    EXPECT_EQ(ring.Pop(100), "") << round;
  }
}

TEST(ChannelQueue, HandsOutOnlyWholeMessages) {
  Ring ring(1024);
  ASSERT_TRUE(ring.Push("first"));
  ASSERT_TRUE(ring.Push("second"));
  ASSERT_TRUE(ring.Push("third"));
  EXPECT_EQ(ring.Pop(12), "firstsecond");  // "third" does not fit beside them: it waits
  EXPECT_EQ(ring.Pop(5), "third");
  // A message larger than the whole receive buffer could never be delivered: it is dropped.
  ASSERT_TRUE(ring.Push("toolong"));
  ASSERT_TRUE(ring.Push("ok"));
  EXPECT_EQ(ring.Pop(5), "ok");
  EXPECT_FALSE(ring.Push(""));  // an empty message is not a message
}

TEST(ChannelQueue, EmptiesARingWhoseRecordsDoNotAddUp) {
  Ring ring(64);
  ASSERT_TRUE(ring.Push("abc"));
  uint32_t bogus = 1000;  // a length prefix larger than what is queued
  std::memcpy(ring.memory.data() + sizeof(ludorax::ipc::QueueHeader), &bogus, sizeof(bogus));
  EXPECT_EQ(ring.Pop(100), "");
  EXPECT_TRUE(ring.Push("ok"));
  EXPECT_EQ(ring.Pop(100), "ok");

  Ring foreign(64);
  foreign.memory.assign(foreign.memory.size(), char(0x5A));  // not a ring this library formatted
  EXPECT_FALSE(foreign.Push("x"));
  EXPECT_EQ(foreign.Pop(100), "");
  EXPECT_TRUE(foreign.Push("x"));  // the receive formatted it afresh
}
