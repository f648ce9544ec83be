// The engine's pieces on their own: the speed limiter's arithmetic on a clock the test
// moves, the resume side file, the reply headers and the create block checks.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "outside/wendrick/ReplyHeaders.h"
#include "outside/wendrick/ResumeState.h"
#include "outside/wendrick/SpeedLimiter.h"
#include "outside/wendrick/TransferSettings.h"

namespace ludorax::wendrick {
namespace {

// A reader that takes what the limiter grants and sleeps, on the test's clock, as long
// as it is told to.
struct SimulatedReader {
  uint64_t now = 0;
  SpeedLimiter limiter{[this] { return now; }};

  // Reads for `durationMs` in pieces of `chunk` bytes; returns the bytes granted.
  uint64_t ReadFor(uint64_t durationMs, uint32_t chunk) {
    uint64_t total = 0;
    const uint64_t end = now + durationMs;
    while (now < end) {
      uint32_t waitMs = 0;
      const uint32_t granted = limiter.Take(chunk, &waitMs);
      total += granted;
      now += granted > 0 ? 1 : waitMs;  // a read costs a millisecond
      EXPECT_TRUE(granted > 0 || waitMs > 0) << "neither a grant nor a wait";
    }
    return total;
  }
};

TEST(SpeedLimiterTest, KeepsTheRateItIsGiven) {
  struct Case {
    const char* name;
    uint32_t limit;
    uint32_t chunk;
  };
  const Case cases[] = {
      {"1 MB/s in 64 KB reads", 1024 * 1024, 64 * 1024},
      {"1000 B/s in 64 KB reads", 1000, 64 * 1024},
      {"3 B/s", 3, 64 * 1024},
      {"reads smaller than a burst", 400000, 512},
  };
  for (const Case& c : cases) {
    SimulatedReader reader;
    reader.limiter.SetLimit(c.limit);
    const uint64_t got = reader.ReadFor(20000, c.chunk);
    const uint64_t expected = static_cast<uint64_t>(c.limit) * 20;
    // Within one burst (a quarter second's worth) of the exact figure.
    EXPECT_LE(got, expected + c.limit / 4 + 1) << c.name;
    EXPECT_GE(got + c.limit / 4 + 1, expected) << c.name;
  }
}

TEST(SpeedLimiterTest, ChangesTakeEffectAtOnceAlsoDuringATransfer) {
  SimulatedReader reader;
  uint32_t waitMs = 0;
  EXPECT_EQ(reader.limiter.Take(1 << 20, &waitMs), 1u << 20) << "no limit by default";

  reader.limiter.SetLimit(1000);  // during the transfer: the very next read waits
  EXPECT_EQ(reader.limiter.Take(64 * 1024, &waitMs), 0u);
  EXPECT_EQ(waitMs, 250u) << "until a burst of 250 bytes has been earned";
  EXPECT_NEAR(static_cast<double>(reader.ReadFor(10000, 64 * 1024)), 10000.0, 251.0);

  reader.limiter.SetLimit(8000);  // raised: the new rate from now on
  EXPECT_NEAR(static_cast<double>(reader.ReadFor(10000, 64 * 1024)), 80000.0, 2001.0);

  reader.limiter.SetLimit(0);  // lifted: everything at once
  EXPECT_EQ(reader.limiter.Take(1 << 20, &waitMs), 1u << 20);
  EXPECT_EQ(waitMs, 0u);

  reader.limiter.SetLimit(500);  // lowered from nothing: starts without credit
  EXPECT_EQ(reader.limiter.Take(1, &waitMs), 0u);
  EXPECT_EQ(waitMs, 2u);
}

TEST(SpeedLimiterTest, APauseEarnsNoMoreThanABurst) {
  SimulatedReader reader;
  reader.limiter.SetLimit(1000);
  reader.now += 60 * 60 * 1000;  // an hour without reading
  uint32_t waitMs = 0;
  EXPECT_EQ(reader.limiter.Take(64 * 1024, &waitMs), 250u);
  EXPECT_EQ(reader.limiter.Take(64 * 1024, &waitMs), 0u);
}

TEST(ResumeStateTest, RoundTripsAndRefusesDamagedFiles) {
  const ResumeState state{L"http://host/a b.apk?x=1", L"\"etag-1\"", 123456789012ull, 4096};
  const std::string text = FormatResumeState(state);
  ResumeState read;
  ASSERT_TRUE(ParseResumeState(text, &read));
  EXPECT_EQ(read, state);

  struct Case {
    const char* name;
    std::string text;
  };
  std::string flipped = text;
  flipped[flipped.find("4096")] = '5';
  const Case damaged[] = {
      {"empty", ""},
      {"cut short", text.substr(0, text.size() / 2)},
      {"a changed digit", flipped},
      {"no final line break", text.substr(0, text.size() - 2)},
      {"another format", "WendrickResume 2" + text.substr(text.find("\r\n"))},
      {"written beyond the length",
       FormatResumeState(ResumeState{L"http://host/a", L"", 10, 11})},
  };
  for (const Case& c : damaged) EXPECT_FALSE(ParseResumeState(c.text, &read)) << c.name;
}

TEST(ReplyHeadersTest, ReadsContentRangesAndLengths) {
  struct Case {
    const wchar_t* text;
    bool ok;
    uint64_t first, last, complete;
  };
  const Case cases[] = {
      {L"bytes 100-199/1000", true, 100, 199, 1000},
      {L"bytes 0-0/1", true, 0, 0, 1},
      {L"bytes 5-9/*", true, 5, 9, 0},
      {L"bytes 5-4/10", false, 0, 0, 0},
      {L"bytes 5-10/10", false, 0, 0, 0},
      {L"bytes */10", false, 0, 0, 0},
      {L"items 0-1/2", false, 0, 0, 0},
      {L"bytes 1-2/3x", false, 0, 0, 0},
      {L"bytes 0-99999999999999999999/1", false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    ContentRange range;
    ASSERT_EQ(ParseContentRange(c.text, &range), c.ok) << std::string(c.text, c.text + wcslen(c.text));
    if (!c.ok) continue;
    EXPECT_EQ(range.first, c.first);
    EXPECT_EQ(range.last, c.last);
    EXPECT_EQ(range.complete, c.complete);
  }
  uint64_t length = 0;
  EXPECT_TRUE(ParseContentLength(L"5000000000", &length));
  EXPECT_EQ(length, 5000000000ull);
  EXPECT_FALSE(ParseContentLength(L"-1", &length));
  EXPECT_FALSE(ParseContentLength(L"", &length));
}

TEST(ReplyHeadersTest, ChoosesAValidatorThatIfRangeCanCarry) {
  const std::wstring date = L"Wed, 21 Oct 2015 07:28:00 GMT";
  EXPECT_EQ(ChooseValidator(L"\"abc\"", date), L"\"abc\"");
  EXPECT_EQ(ChooseValidator(L"W/\"abc\"", date), date) << "a weak ETag cannot go into If-Range";
  EXPECT_EQ(ChooseValidator(L"", date), date);
  EXPECT_EQ(ChooseValidator(L"\"a\r\nX: y\"", L""), L"") << "no header smuggled into the next request";
  EXPECT_EQ(ChooseValidator(L"", L""), L"");
}

TEST(TransferSettingsTest, ReadsTimeoutsOnlyWhenWellFormed) {
  const TransferTimeouts custom = ParseTransferTimeouts(L"2000,800,1500");
  EXPECT_EQ(custom.connectMs, 2000u);
  EXPECT_EQ(custom.receiveMs, 800u);
  EXPECT_EQ(custom.stallMs, 1500u);
  for (const wchar_t* bad : {L"", L"2000,800", L"2000,800,1500,1", L"2000,,1500", L"2000,800,15x", L"1,800,1500",
                             L"2000,800,99999999999"}) {
    const TransferTimeouts read = ParseTransferTimeouts(bad);
    EXPECT_EQ(read.stallMs, kDefaultTimeouts.stallMs);
    EXPECT_EQ(read.connectMs, kDefaultTimeouts.connectMs);
  }
}

}  // namespace
}  // namespace ludorax::wendrick
