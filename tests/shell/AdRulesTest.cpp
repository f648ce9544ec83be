// The advertisements' rules without a window: the slots of a login's schedule stepped
// through time, the day's record in a settings store of the test's own with the time given
// by the test, the bottom advertisements' turns, and which links an advertisement may open.
#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "shared/SetupConf.h"
#include "shell/AdDayBook.h"
#include "shell/AdLinks.h"
#include "shell/AdSchedule.h"
#include "shell/BottomAds.h"
#include "tests/shared/TempFolder.h"

namespace ludorax {
namespace {

// "<number>:<state>" of each slot, in order.
std::vector<std::string> SlotsOf(const AdSchedule& schedule) {
  std::vector<std::string> slots;
  for (const AdSlot& slot : schedule.Slots()) {
    slots.push_back(std::to_string(slot.number) + ":" + std::to_string(static_cast<int>(slot.state)));
  }
  return slots;
}

TEST(AdScheduleTest, PlanTakesWhatTheDayHasLeft) {
  struct Row {
    const char* name;
    std::vector<int> minutes;
    int shown;
    std::vector<int> delays;  // slot i + 1's delay
  } rows[] = {
      {"one shown: two slots", {5, 10, 20, 30}, 1, {300, 600}},
      {"none shown: three", {5, 10, 20, 30}, 0, {300, 600, 1200}},
      {"two shown: one", {5, 10}, 2, {300}},
      {"the day's three shown: none", {5, 10}, 3, {}},
      {"shorter than the day", {1}, 0, {60}},
      {"no entries", {}, 0, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    AdSchedule schedule;
    schedule.Plan({99}, 0);  // replaced
    schedule.Plan(row.minutes, row.shown);
    ASSERT_EQ(row.delays.size(), schedule.Slots().size());
    for (size_t i = 0; i < row.delays.size(); ++i) {
      EXPECT_EQ(static_cast<int>(i) + 1, schedule.Slots()[i].number);
      EXPECT_EQ(row.delays[i], schedule.Slots()[i].delay);
      EXPECT_EQ(AdSlotState::kWaiting, schedule.Slots()[i].state);
    }
  }
}

// One thing that happens to a schedule: a step at a time after the login, or a reply.
struct Event {
  enum Kind { kStep, kShown, kNotShown } kind;
  int64_t secondsSinceLogin = 0;
};
Event StepAt(int64_t seconds) { return {Event::kStep, seconds}; }
const Event kShown{Event::kShown};
const Event kNotShown{Event::kNotShown};

TEST(AdScheduleTest, SlotsAreAskedForWhenDueAndMoveOnWhenTheirAdvertisementIsNotShown) {
  struct Row {
    const char* name;
    std::vector<int> minutes;
    std::vector<Event> events;
    std::vector<int> requested;  // slot numbers asked for, in order
    std::vector<std::string> slots;
  } rows[] = {
      {"not due before its delay", {5}, {StepAt(299)}, {}, {"1:0"}},
      {"due at its delay", {5}, {StepAt(299), StepAt(300)}, {1}, {"1:2"}},
      {"asked for once while its reply is out", {5}, {StepAt(300), StepAt(310), StepAt(320)}, {1}, {"1:2"}},
      {"shown: done, then dropped", {0}, {StepAt(0), kShown}, {1}, {"1:1"}},
      {"dropped at the next step", {0}, {StepAt(0), kShown, StepAt(10)}, {1}, {}},
      {"not shown: the next number 10 s later", {0}, {StepAt(0), kNotShown, StepAt(10)}, {1, 2}, {"2:2"}},
      {"failing 1, 2 and 3 drops it",
       {0},
       {StepAt(0), kNotShown, StepAt(10), kNotShown, StepAt(20), kNotShown, StepAt(30)},
       {1, 2, 3},
       {"4:1"}},
      {"and then it is gone",
       {0},
       {StepAt(0), kNotShown, StepAt(10), kNotShown, StepAt(20), kNotShown, StepAt(30), StepAt(40)},
       {1, 2, 3},
       {}},
      {"a reply settles the first slot asked for", {0, 0}, {StepAt(0), kShown}, {1, 2}, {"1:1", "2:2"}},
      {"a later slot waits for its own delay", {0, 5}, {StepAt(0), kShown, StepAt(100)}, {1}, {"2:0"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    AdSchedule schedule;
    schedule.Plan(row.minutes, 0);
    std::vector<int> requested;
    for (const Event& event : row.events) {
      if (event.kind == Event::kStep) {
        schedule.Step(event.secondsSinceLogin, [&requested](int number) { requested.push_back(number); });
      } else {
        schedule.Settle(event.kind == Event::kShown);
      }
    }
    EXPECT_EQ(row.requested, requested);
    EXPECT_EQ(row.slots, SlotsOf(schedule));
  }
}

// A settings store of the test's own, as setup.xml holds it.
class AdDayBookTest : public ::testing::Test {
 protected:
  std::unique_ptr<CSetupConf> Load() const {
    auto settings = std::make_unique<CSetupConf>(
        SetupConfPlaces{program_.File(L"VxLudorax.exe"), user_.Path(), L"Software\\LudoraxTests\\NoRunKey"});
    settings->Load();
    return settings;
  }
  void Store(const std::wstring& dayStart, const std::wstring& shown, const std::wstring& ids) const {
    auto settings = Load();
    settings->SetValueByName(L"adtime", dayStart.c_str());
    settings->SetValueByName(L"adtick", shown.c_str());
    settings->SetValueByName(L"adid", ids.c_str());
    ASSERT_TRUE(settings->Save());
  }

  TempFolder program_;
  TempFolder user_;
};

// Noon of a local date: an hour either way is the same day whatever the time zone.
int64_t LocalNoon(int year, int month, int day) {
  std::tm date{};
  date.tm_year = year - 1900;
  date.tm_mon = month - 1;
  date.tm_mday = day;
  date.tm_hour = 12;
  date.tm_isdst = -1;
  return _mktime64(&date);
}

TEST_F(AdDayBookTest, TheDayIsTheLocalDate) {
  const int64_t now = LocalNoon(2026, 3, 12);
  const std::wstring nowText = std::to_wstring(now);
  struct Row {
    const char* name;
    std::wstring dayStart, shown, ids;
    int expectShown;
    std::wstring expectDayStart, expectShownText, expectIds;
  } rows[] = {
      {"earlier today", std::to_wstring(now - 3600), L"1", L"0|7", 1, std::to_wstring(now - 3600), L"1", L"0|7"},
      {"three shown today", std::to_wstring(now - 3600), L"3", L"0|7|8|9", 3, std::to_wstring(now - 3600), L"3",
       L"0|7|8|9"},
      {"nothing counted yet today", std::to_wstring(now + 3600), L"", L"0", 0, std::to_wstring(now + 3600), L"", L"0"},
      {"yesterday", std::to_wstring(LocalNoon(2026, 3, 11)), L"3", L"0|7|8|9", 0, nowText, L"0", L"0"},
      {"the same weekday a week ago", std::to_wstring(LocalNoon(2026, 3, 5)), L"3", L"0|7|8|9", 0, nowText, L"0",
       L"0"},
      {"the same date a year ago", std::to_wstring(LocalNoon(2025, 3, 12)), L"2", L"0|7|8", 0, nowText, L"0", L"0"},
      {"never", L"", L"2", L"0|7|8", 0, nowText, L"0", L"0"},
      {"not a time", L"soon", L"2", L"0|7|8", 0, nowText, L"0", L"0"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Store(row.dayStart, row.shown, row.ids);
    auto settings = Load();
    EXPECT_EQ(row.expectShown, BeginAdDay(*settings, now));
    // What the store holds, as a new start reads it.
    auto reloaded = Load();
    EXPECT_EQ(row.expectDayStart, reloaded->GetValueByName(L"adtime"));
    EXPECT_EQ(row.expectShownText, reloaded->GetValueByName(L"adtick"));
    EXPECT_EQ(row.expectIds, reloaded->GetValueByName(L"adid"));
  }
}

TEST_F(AdDayBookTest, ShownAdvertisementsAreCountedAndKnownByTheirWholeId) {
  Store(L"1", L"1", L"0|7");
  auto settings = Load();
  RecordAdShown(*settings, 12);
  auto reloaded = Load();
  EXPECT_EQ(L"0|7|12", reloaded->GetValueByName(L"adid"));
  EXPECT_EQ(L"2", reloaded->GetValueByName(L"adtick"));
  for (const int id : {7, 12}) EXPECT_TRUE(WasAdShownToday(*reloaded, id)) << id;
  for (const int id : {1, 2, 71, 120, -7}) EXPECT_FALSE(WasAdShownToday(*reloaded, id)) << id;
}

LinkEntry Entry(const std::string& name, const std::string& url) {
  LinkEntry entry;
  entry.name = name;
  entry.url = url;
  return entry;
}

TEST(BottomAdRotationTest, TheFirstThreeCarryTheirPlaceAndTurnsGoRound) {
  BottomAdRotation ads;
  EXPECT_EQ(nullptr, ads.Next());
  ads.Replace({Entry("a", "http://x/a?k=1"), Entry("b", "http://x/b"), Entry("c", ""), Entry("d", "http://x/d")});
  EXPECT_EQ(nullptr, ads.InView());
  std::vector<std::string> turns;
  for (int i = 0; i < 6; ++i) {
    const LinkEntry* entry = ads.Next();
    ASSERT_NE(nullptr, entry);
    EXPECT_EQ(entry, ads.InView());
    turns.push_back(entry->name + " " + entry->url);
  }
  EXPECT_EQ((std::vector<std::string>{"a http://x/a?k=1&pid=03006012", "b http://x/b&pid=03006013", "c &pid=03006014",
                                      "d http://x/d", "a http://x/a?k=1&pid=03006012", "b http://x/b&pid=03006013"}),
            turns);

  // A new reply starts again from the first, with nothing in view until then.
  ads.Replace({Entry("e", "http://x/e")});
  EXPECT_EQ(nullptr, ads.InView());
  EXPECT_EQ("e", ads.Next()->name);
  EXPECT_EQ("e", ads.Next()->name);
}

TEST(AdLinksTest, OnlyCommandsThatOpenAWebPage) {
  struct Row {
    const wchar_t* mode;
    const wchar_t* url;
    bool allowed;
  } rows[] = {
      {L"_gogame", L"http://g.example.com/play?gameid=3", true},
      {L"_blank", L"https://example.com/", true},
      {L"_newwindow", L"HTTP://example.com/", true},
      {L"_web", L"http://example.com/", true},
      {L"_blank", L"file:///C:/Windows/notepad.exe", false},
      {L"_gogame", L"javascript:alert(1)", false},
      {L"_web", L"", false},
      {L"_showlogout", L"http://example.com/", false},
      {L"_popup:800,600", L"http://example.com/", false},
      {L"_logSuccessNew", L"http://example.com/", false},
      {L"_main", L"http://example.com/", false},
      {L"_adblank", L"http://example.com/", false},
      {L"_GOGAME", L"http://example.com/", false},
      {L"", L"http://example.com/", false},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(row.allowed, IsAllowedAdLink(row.mode, row.url))
        << ::testing::PrintToString(std::wstring(row.mode)) << " " << ::testing::PrintToString(std::wstring(row.url));
  }
}

}  // namespace
}  // namespace ludorax
