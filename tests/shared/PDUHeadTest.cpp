// Decoding the channel header over good and bad blocks, and the encoder's limits.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "shared/PDUHead.h"
#include "shared/SyncConstants.h"

using namespace ludorax;

namespace {

struct Received {
  int command;
  std::string body;
  bool operator==(const Received&) const = default;
};

class Collector : public IMsgProcess {
 public:
  void OnMessage(int command, const char* body, int length) override { got.push_back({command, std::string(body, length)}); }
  std::vector<Received> got;
};

std::vector<Received> Deliver(const std::string& block) {
  Collector c;
  DeliverPDUBlock(block.data(), int(block.size()), c);
  return c.got;
}

std::string Req(int command, const std::string& body) { return EncodeRequest(command, body.c_str()).value(); }

}  // namespace

TEST(PDUHead, EncodesTheRequestHeader) {
  EXPECT_EQ(Req(5, "title,abc"), "XERIT 1.0 REQ\r\ncommand:5\r\ncontent_length:9\r\n\r\ntitle,abc");
  EXPECT_EQ(EncodeRequest(3, nullptr).value(), "XERIT 1.0 REQ\r\ncommand:3\r\ncontent_length:0\r\n\r\n");
}

TEST(PDUHead, EncoderRefusesWhatDoesNotFitTheSendBuffer) {
  std::string header = Req(12, "");
  // Header, body and terminator together may use the whole buffer, not one byte more.
  std::string fits(kSendBufferSize - 1 - (header.size() + 3), 'x');  // the length field grows by 3 digits
  auto encoded = EncodeRequest(12, fits.c_str());
  ASSERT_TRUE(encoded);
  EXPECT_EQ(encoded->size() + 1, size_t(kSendBufferSize));
  EXPECT_FALSE(EncodeRequest(12, (fits + "x").c_str()));
}

TEST(PDUHead, DecodesHeaderFields) {
  struct Case {
    const char* name;
    std::string block;
    bool ok;
    int type = 0, command = 0, contentLength = 0, headerLength = 0;
  } cases[] = {
      {"request", "XERIT 1.0 REQ\r\ncommand:7\r\ncontent_length:3\r\n\r\nabc", true, 0, 7, 3, 46},
      {"reply", "XERIT 1.0 REP\r\ncommand:2\r\ncontent_length:0\r\n\r\n", true, 1, 2, 0, 46},
      {"push", "XERIT 2.5 PUSH\r\ncommand:1\r\n\r\n", true, 2, 1, 0, 29},
      {"fields in either order", "XERIT 1.0 REQ\r\ncontent_length:1\r\ncommand:9\r\n\r\nz", true, 0, 9, 1, 46},
      {"missing command is 0", "XERIT 1.0 REQ\r\ncontent_length:2\r\n\r\nhi", true, 0, 0, 2, 35},
      {"missing length is 0", "XERIT 1.0 REQ\r\ncommand:4\r\n\r\n", true, 0, 4, 0, 28},
      {"garbage first", "junk XERIT 1.0 REQ\r\ncommand:4\r\n\r\n", false},
      {"no tag", "HTTP/1.0 200 OK\r\n\r\n", false},
      {"no type", "XERIT 1.0 GET\r\ncommand:4\r\n\r\n", false},
      {"type only in the body", "XERIT 1.0 GET\r\ncontent_length:5\r\n\r\nREQ\r\n", false},
      {"no blank line", "XERIT 1.0 REQ\r\ncommand:4\r\n", false},
      {"negative length", "XERIT 1.0 REQ\r\ncontent_length:-1\r\n\r\n", false},
      {"length past the data", "XERIT 1.0 REQ\r\ncontent_length:4\r\n\r\nabc", false},
      {"huge length", "XERIT 1.0 REQ\r\ncontent_length:99999999999999\r\n\r\n", false},
      {"length not a number", "XERIT 1.0 REQ\r\ncontent_length:3x\r\n\r\nabc", false},
      {"field value too long", "XERIT 1.0 REQ\r\ncommand:" + std::string(100, '1') + "\r\n\r\n", false},
      {"empty", "", false},
  };
  for (const Case& c : cases) {
    PDUHead head;
    bool ok = DecodePDUHead(c.block.data(), int(c.block.size()), &head);
    EXPECT_EQ(ok, c.ok) << c.name;
    if (!ok || !c.ok) continue;
    EXPECT_EQ(head.type, c.type) << c.name;
    EXPECT_EQ(head.command, c.command) << c.name;
    EXPECT_EQ(head.content_length, c.contentLength) << c.name;
    EXPECT_EQ(head.header_length, c.headerLength) << c.name;
  }
  PDUHead head;
  std::string v = Req(1, "");
  ASSERT_TRUE(DecodePDUHead(v.data(), int(v.size()), &head));
  EXPECT_FLOAT_EQ(head.version, 1.0f);
}

TEST(PDUHead, DeliversEveryWholeMessageOfABlockInOrder) {
  struct Case {
    const char* name;
    std::string block;
    std::vector<Received> expected;
  } cases[] = {
      {"two messages in one block", Req(1, "first") + Req(2, "second"), {{1, "first"}, {2, "second"}}},
      {"empty body", Req(11, ""), {{11, ""}}},
      {"empty body between others", Req(1, "a") + Req(3, "") + Req(4, "b"), {{1, "a"}, {3, ""}, {4, "b"}}},
      {"garbage first drops the block", "garbage" + Req(1, "a"), {}},
      {"garbage after a message keeps the message", Req(1, "a") + "garbage" + Req(2, "b"), {{1, "a"}}},
      {"body that looks like a header", Req(8, Req(9, "inner")), {{8, Req(9, "inner")}}},
      {"missing command field", "XERIT 1.0 REQ\r\ncontent_length:2\r\n\r\nok", {{0, "ok"}}},
      {"cut short", Req(1, "a") + Req(2, "bcd").substr(0, 47), {{1, "a"}}},
  };
  for (const Case& c : cases) EXPECT_EQ(Deliver(c.block), c.expected) << c.name;
}

TEST(PDUHead, RandomBlocksNeverReadOutsideTheBlock) {
  // Each block sits in its own exact-size heap allocation, so a read past its end lands
  // outside what was given; delivered bodies must lie inside the block.
  std::mt19937 random(20261217);
  const std::string pieces[] = {"XERIT ", "1.0 ", "REQ\r\n", "REP\r\n", "PUSH\r\n", "command:", "content_length:",
                                "\r\n", "\r\n\r\n", "-", "7", "99999", "abc", std::string(1, '\0'), "%s%n"};
  class Bounds : public IMsgProcess {
   public:
    const char* begin = nullptr;
    const char* end = nullptr;
    int messages = 0;
    void OnMessage(int, const char* body, int length) override {
      ASSERT_GE(length, 0);
      ASSERT_GE(body, begin);
      ASSERT_LE(body + length, end);
      ++messages;
    }
  } bounds;
  for (int round = 0; round < 20000; ++round) {
    std::string text;
    if (round % 3 == 0) text = Req(int(random() % 20), "body");
    int n = int(random() % 12);
    for (int i = 0; i < n; ++i) text += pieces[random() % std::size(pieces)];
    if (round % 5 == 0 && !text.empty()) text[random() % text.size()] = char(random());
    auto block = std::make_unique<char[]>(text.size());
    std::copy(text.begin(), text.end(), block.get());
    bounds.begin = block.get();
    bounds.end = block.get() + text.size();
    DeliverPDUBlock(block.get(), int(text.size()), bounds);
  }
  EXPECT_GT(bounds.messages, 0);
}
