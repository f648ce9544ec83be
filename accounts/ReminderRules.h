// The rules of the server-opening reminders that need no window: which reminders are due
// today or tomorrow, what a tick does with each, the editor's times, the type text of the
// day boxes and the texts of a listed reminder.
//
// A type lists the chosen day boxes as digits, each followed by ",". Box 0 is the one-time
// box (a type holding the digit 0 is one-time); box d + 1 stands for weekday d (0 Sunday to
// 6 Saturday). A one-time reminder's alarm time is absolute, a weekly one's the seconds
// after local midnight.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "accounts/ApiRecords.h"
#include "accounts/ReminderClock.h"

namespace ludorax {

// The page's day boxes are 0 to 8; with tomorrow's digit wrapping from Saturday to Sunday,
// box 8 is never asked for.
inline constexpr int kReminderDayBoxCount = 9;
inline constexpr int kReminderOneTimeBox = 0;
// A reminder is announced by the tick that finds it due in less than this many seconds.
inline constexpr int64_t kReminderAnnounceSeconds = 5;
inline constexpr int64_t kSecondsPerDay = 86400;
inline constexpr int kHoursPerDay = 24;
inline constexpr int kMinutesPerHour = 60;
// Ends each box digit of a type, and each day label of a listed reminder.
inline constexpr wchar_t kReminderTypeSeparator[] = L",";
// The fresh editor's minute is rounded up to a multiple of this.
inline constexpr int kEditorMinuteStep = 10;

bool IsOneTimeReminderType(const std::string& type);
// Whether the type holds the box's digit.
bool ReminderTypeHasBox(const std::string& type, int box);

// The box digits of today and tomorrow for a weekday; Saturday's tomorrow is Sunday (1).
int TodayBox(int weekday);
int TomorrowBox(int weekday);

// The reminders due from now on today or tomorrow, in id order, as copies with absolute
// alarm times: a one-time reminder whose time is still to come; a weekly one holding
// today's box at its seconds after today's midnight, else one holding tomorrow's box at
// its seconds after tomorrow's midnight.
std::vector<ServerReminder> DueReminders(const std::map<int, ServerReminder>& reminders, const ReminderClock& clock);

// What a tick does with a listed reminder.
enum class ReminderTickAction { kDrop, kAnnounce, kKeep };
ReminderTickAction ClassifyReminder(int64_t alarmTime, int64_t now);

struct EditorTime {
  int hour = 0;
  int minute = 0;
};
bool operator==(const EditorTime& a, const EditorTime& b);

// A fresh editor's time: now with the minute rounded up to a multiple of ten; a rounded
// minute of 60 moves to the next hour, and past 23:50 that is 00:00.
EditorTime DefaultEditorTime(const LocalTime& now);
// The time a listed reminder is edited at: its seconds for a weekly one, the local time of
// its alarm for a one-time one.
EditorTime EditorTimeOf(const ServerReminder& reminder, const ReminderClock& clock);
// The seconds after midnight that a saved reminder carries.
int64_t AlarmSecondsOf(const EditorTime& time);

// "%d," for each checked box, in box order.
std::string TypeFromBoxes(const std::array<bool, kReminderDayBoxCount>& checked);

// The time of a listed reminder: "提醒时间：HH:MM" for a weekly one, "提醒时间：MM月DD日 HH:MM"
// (local) for a one-time one.
std::wstring ReminderTimeText(const ServerReminder& reminder, const ReminderClock& clock);
// For each comma-separated piece of the type that names a box, that box's label followed by
// ","; other pieces are left out.
std::wstring DayLabelsText(const std::string& type, const std::function<std::wstring(int box)>& label);

}  // namespace ludorax
