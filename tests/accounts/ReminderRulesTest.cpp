// The reminder rules with a clock of the test's own in a fixed zone (UTC+8): what is due
// today or tomorrow, what each tick does, the midnight reload, the editor's times, the type
// of the day boxes, the texts of a listed reminder and the save URL.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <vector>

#include "accounts/ReminderRequests.h"
#include "accounts/ReminderRules.h"
#include "accounts/ReminderSchedule.h"
#include "tests/fixtures/FixedZoneClock.h"

using namespace ludorax;
using ludorax::testing::FixedZoneClock;
using ludorax::testing::kUtcPlus8;

namespace {

constexpr int64_t kHour = 3600;

ServerReminder Reminder(const char* type, int64_t alarmTime, const char* remarks = "") {
  ServerReminder reminder;
  reminder.type = type;
  reminder.alarmTime = alarmTime;
  reminder.remarks = remarks;
  return reminder;
}

// Wednesday 16 December 2026 (weekday 3), 10:00 local.
FixedZoneClock WednesdayMorning() {
  FixedZoneClock clock(kUtcPlus8);
  clock.SetLocalNow(2026, 12, 16, 10, 0);
  return clock;
}

int64_t Local(const FixedZoneClock& clock, int month, int day, int hour, int minute = 0) {
  return clock.FromLocal(LocalTime{2026, month, day, hour, minute, 0, 0});
}

}  // namespace

TEST(ReminderRules, DueTodayOrTomorrow) {
  FixedZoneClock wednesday = WednesdayMorning();
  ASSERT_EQ(3, wednesday.ToLocal(wednesday.Now()).weekday);
  FixedZoneClock saturday(kUtcPlus8);
  saturday.SetLocalNow(2026, 12, 19, 10, 0);
  ASSERT_EQ(6, saturday.ToLocal(saturday.Now()).weekday);

  struct Case {
    const char* name;
    const FixedZoneClock* clock;
    ServerReminder reminder;
    bool due;
    int64_t alarm;  // when due
  };
  const Case cases[] = {
      {"box 4 on a Wednesday: today", &wednesday, Reminder("4,", 72000), true, Local(wednesday, 12, 16, 20)},
      {"box 5 on a Wednesday: tomorrow", &wednesday, Reminder("5,", 72000), true, Local(wednesday, 12, 17, 20)},
      {"boxes 4 and 5: only today", &wednesday, Reminder("4,5,", 72000), true, Local(wednesday, 12, 16, 20)},
      {"box 4 passed today: listed for the tick to drop", &wednesday, Reminder("4,", kHour), true,
       Local(wednesday, 12, 16, 1)},
      {"another weekday", &wednesday, Reminder("3,6,", 72000), false, 0},
      {"one-time still to come", &wednesday, Reminder("0,", Local(wednesday, 12, 20, 9)), true,
       Local(wednesday, 12, 20, 9)},
      {"one-time passed", &wednesday, Reminder("0,", Local(wednesday, 12, 16, 9)), false, 0},
      {"one-time with weekday boxes", &wednesday, Reminder("0,4,", Local(wednesday, 12, 16, 9)), false, 0},
      {"Saturday: Sunday is tomorrow", &saturday, Reminder("1,", kHour), true, Local(saturday, 12, 20, 1)},
      {"Saturday: box 8 is no day", &saturday, Reminder("8,", kHour), false, 0},
      {"Saturday: today", &saturday, Reminder("7,", 72000), true, Local(saturday, 12, 19, 20)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<ServerReminder> due = DueReminders({{1, c.reminder}}, *c.clock);
    ASSERT_EQ(c.due ? 1u : 0u, due.size());
    if (c.due) {
      EXPECT_EQ(c.alarm, due[0].alarmTime);
    }
  }
}

TEST(ReminderRules, DueListKeepsIdOrderAndTheSentRecords) {
  const FixedZoneClock clock = WednesdayMorning();
  std::map<int, ServerReminder> sent{{9, Reminder("5,", 100)}, {2, Reminder("4,", 72000, "b")}, {5, Reminder("1,", 5)}};
  sent[2].gameName = "G";
  const std::vector<ServerReminder> due = DueReminders(sent, clock);
  ASSERT_EQ(2u, due.size());
  EXPECT_EQ("b", due[0].remarks);
  EXPECT_EQ("G", due[0].gameName);
  EXPECT_EQ(Local(clock, 12, 17, 0) + 100, due[1].alarmTime);
  EXPECT_EQ(72000, sent[2].alarmTime);  // the map keeps the seconds as sent
}

TEST(ReminderRules, TickAnnouncesWithinFiveSeconds) {
  struct Case {
    int64_t inSeconds;
    ReminderTickAction action;
  };
  const Case cases[] = {{-1, ReminderTickAction::kDrop},     {0, ReminderTickAction::kAnnounce},
                        {4, ReminderTickAction::kAnnounce},  {5, ReminderTickAction::kKeep},
                        {3600, ReminderTickAction::kKeep}};
  for (const Case& c : cases) EXPECT_EQ(c.action, ClassifyReminder(1000 + c.inSeconds, 1000)) << c.inSeconds;
}

TEST(ReminderSchedule, EachReminderIsAnnouncedOnceAndPassedOnesGoSilently) {
  FixedZoneClock clock = WednesdayMorning();
  const int64_t now = clock.Now();
  ReminderSchedule schedule(clock);
  schedule.Rebuild({{1, Reminder("0,", now + 4, "in 4")},
                    {2, Reminder("0,", now + 5, "in 5")},
                    {3, Reminder("4,", kHour, "passed today")},
                    {4, Reminder("0,", now + 60, "later")}});
  ASSERT_EQ(4u, schedule.Reminders().size());

  std::vector<ServerReminder> announced = schedule.Tick();
  ASSERT_EQ(1u, announced.size());
  EXPECT_EQ("in 4", announced[0].remarks);
  ASSERT_EQ(2u, schedule.Reminders().size());  // the passed weekly one went without a toast
  clock.Advance(1);
  announced = schedule.Tick();
  ASSERT_EQ(1u, announced.size());
  EXPECT_EQ("in 5", announced[0].remarks);
  EXPECT_TRUE(schedule.Tick().empty());

  // The toolbar's purge drops what has passed and keeps the rest.
  const int64_t later = clock.Now() + 600;
  schedule.Rebuild({{4, Reminder("0,", later, "later")}});
  clock.SetNow(later);
  schedule.Purge();
  EXPECT_EQ(1u, schedule.Reminders().size());
  clock.Advance(1);
  schedule.Purge();
  EXPECT_TRUE(schedule.Reminders().empty());
}

TEST(ReminderSchedule, AListKeptPastMidnightAsksForTheNewDay) {
  FixedZoneClock clock(kUtcPlus8);
  clock.SetLocalNow(2026, 12, 16, 23, 59, 59);  // Wednesday
  ReminderSchedule schedule(clock);
  EXPECT_FALSE(schedule.IsFromAnotherDay());  // nothing loaded yet: nothing to renew
  const std::map<int, ServerReminder> sent{{1, Reminder("6,", 72000)}};  // Fridays
  schedule.Rebuild(sent);
  EXPECT_TRUE(schedule.Reminders().empty());
  EXPECT_FALSE(schedule.IsFromAnotherDay());

  clock.Advance(1);  // Thursday 00:00:00
  ASSERT_TRUE(schedule.IsFromAnotherDay());
  schedule.Rebuild(sent);
  ASSERT_EQ(1u, schedule.Reminders().size());  // Friday is now tomorrow
  EXPECT_EQ(Local(clock, 12, 18, 20), schedule.Reminders()[0].alarmTime);
  EXPECT_FALSE(schedule.IsFromAnotherDay());

  // A reload that failed keeps the list and waits for the next day.
  clock.Advance(24 * kHour);
  ASSERT_TRUE(schedule.IsFromAnotherDay());
  schedule.KeepForToday();
  EXPECT_FALSE(schedule.IsFromAnotherDay());
  EXPECT_EQ(1u, schedule.Reminders().size());
}

TEST(ReminderRules, EditorTimes) {
  struct Case {
    int hour, minute;
    EditorTime fresh;
  };
  const Case cases[] = {{10, 0, {10, 0}},  {10, 1, {10, 10}}, {10, 50, {10, 50}},
                        {10, 51, {11, 0}}, {23, 50, {23, 50}}, {23, 51, {0, 0}}, {23, 59, {0, 0}}};
  for (const Case& c : cases) {
    const EditorTime fresh = DefaultEditorTime(LocalTime{2026, 12, 16, c.hour, c.minute, 30, 3});
    EXPECT_EQ(c.fresh, fresh) << c.hour << ":" << c.minute << " gave " << fresh.hour << ":" << fresh.minute;
  }

  const FixedZoneClock clock = WednesdayMorning();
  EXPECT_EQ((EditorTime{20, 5}), EditorTimeOf(Reminder("3,", 72300), clock));
  EXPECT_EQ((EditorTime{9, 45}), EditorTimeOf(Reminder("0,", Local(clock, 12, 20, 9, 45)), clock));
  EXPECT_EQ(72300, AlarmSecondsOf(EditorTime{20, 5}));
  EXPECT_EQ(0, AlarmSecondsOf(DefaultEditorTime(LocalTime{2026, 12, 16, 23, 55, 0, 3})));
}

TEST(ReminderRules, TypeOfTheDayBoxes) {
  std::array<bool, kReminderDayBoxCount> boxes{};
  EXPECT_EQ("", TypeFromBoxes(boxes));
  boxes[0] = true;
  EXPECT_EQ("0,", TypeFromBoxes(boxes));
  boxes[0] = false;
  boxes[2] = boxes[7] = true;
  EXPECT_EQ("2,7,", TypeFromBoxes(boxes));
  EXPECT_TRUE(IsOneTimeReminderType("0,"));
  EXPECT_FALSE(IsOneTimeReminderType("2,7,"));
}

TEST(ReminderRules, TextsOfAListedReminder) {
  const FixedZoneClock clock = WednesdayMorning();
  EXPECT_EQ(L"提醒时间：20:05", ReminderTimeText(Reminder("3,", 72300), clock));
  EXPECT_EQ(L"提醒时间：01:00", ReminderTimeText(Reminder("3,", kHour), clock));
  EXPECT_EQ(L"提醒时间：12月20日 09:05", ReminderTimeText(Reminder("0,", Local(clock, 12, 20, 9, 5)), clock));
  EXPECT_EQ(L"提醒时间：03月01日 00:00",
            ReminderTimeText(Reminder("0,", clock.FromLocal(LocalTime{2027, 3, 1, 0, 0, 0, 0})), clock));

  const auto label = [](int box) { return L"L" + std::to_wstring(box); };
  struct Case {
    const char* type;
    const wchar_t* text;
  };
  const Case cases[] = {{"0,", L"L0,"},  {"2,4,7,", L"L2,L4,L7,"}, {"3", L"L3,"},
                        {"", L""},       {"1,,x,12,9,5,", L"L1,L5,"}};
  for (const Case& c : cases) EXPECT_EQ(c.text, DayLabelsText(c.type, label)) << c.type;
}

TEST(ReminderRequests, TypeAndRemarksStayValuesOfTheirOwn) {
  const std::wstring add = L"http://p/add?type=%s&remarks=%s&gameid=%d&serverid=%d&time=%I64d&voice=%d&uid=%I64d";
  const std::wstring change =
      L"http://p/change?type=%s&remarks=%s&id=%d&gameid=%d&serverid=%d&time=%I64d&voice=%d&uid=%I64d";
  ServerReminder reminder = Reminder("1,3,", 72300, "a&b=c%41 d+?");
  reminder.gameId = 7;
  reminder.serverId = 8;
  reminder.voice = true;
  EXPECT_EQ(L"http://p/add?type=1%2C3%2C&remarks=a%26b%3Dc%2541%20d%2B%3F&gameid=7&serverid=8&time=72300&voice=1"
            L"&uid=9000000001",
            ReminderSaveUrl(add, reminder, 0, 9000000001LL).value_or(L"none"));
  reminder.voice = false;
  EXPECT_EQ(L"http://p/change?type=1%2C3%2C&remarks=a%26b%3Dc%2541%20d%2B%3F&id=12&gameid=7&serverid=8&time=72300"
            L"&voice=0&uid=5",
            ReminderSaveUrl(change, reminder, 12, 5).value_or(L"none"));
  // A format that does not fit the arguments makes no URL.
  EXPECT_FALSE(ReminderSaveUrl(L"http://p/add?type=%d", reminder, 0, 5).has_value());
}
