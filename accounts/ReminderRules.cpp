#include "accounts/ReminderRules.h"

#include <cwchar>

#include "shared/TextHelpers.h"

namespace ludorax {

namespace {

constexpr int64_t kSecondsPerHour = 3600;
constexpr int64_t kSecondsPerMinute = 60;
constexpr int kDaysPerWeek = 7;

// The texts around a listed reminder's time.
constexpr wchar_t kWeeklyTimeFormat[] = L"提醒时间：%02d:%02d";
constexpr wchar_t kOneTimeFormat[] = L"提醒时间：%02d月%02d日 %02d:%02d";

char BoxDigit(int box) { return static_cast<char>('0' + box); }

// The box a piece of a type names, or -1.
int BoxOfPiece(const std::wstring& piece) {
  if (piece.size() != 1 || piece[0] < L'0' || piece[0] >= L'0' + kReminderDayBoxCount) return -1;
  return piece[0] - L'0';
}

}  // namespace

bool ReminderTypeHasBox(const std::string& type, int box) {
  return box >= 0 && box < kReminderDayBoxCount && type.find(BoxDigit(box)) != std::string::npos;
}

bool IsOneTimeReminderType(const std::string& type) { return ReminderTypeHasBox(type, kReminderOneTimeBox); }

int TodayBox(int weekday) { return weekday + 1; }

int TomorrowBox(int weekday) { return TodayBox((weekday + 1) % kDaysPerWeek); }

std::vector<ServerReminder> DueReminders(const std::map<int, ServerReminder>& reminders, const ReminderClock& clock) {
  const int64_t now = clock.Now();
  const int64_t today = LocalMidnightOf(clock, now);
  const int weekday = clock.ToLocal(now).weekday;
  std::vector<ServerReminder> due;
  for (const auto& [id, reminder] : reminders) {
    if (IsOneTimeReminderType(reminder.type)) {
      if (reminder.alarmTime > now) due.push_back(reminder);
      continue;
    }
    int64_t midnight = 0;
    if (ReminderTypeHasBox(reminder.type, TodayBox(weekday))) {
      midnight = today;
    } else if (ReminderTypeHasBox(reminder.type, TomorrowBox(weekday))) {
      // Tomorrow's midnight by the calendar: a day with a clock change is not 86400 s long.
      midnight = LocalMidnightOf(clock, today + kSecondsPerDay + kSecondsPerDay / 2);
    } else {
      continue;
    }
    ServerReminder copy = reminder;
    copy.alarmTime = reminder.alarmTime + midnight;
    due.push_back(std::move(copy));
  }
  return due;
}

ReminderTickAction ClassifyReminder(int64_t alarmTime, int64_t now) {
  if (alarmTime < now) return ReminderTickAction::kDrop;
  if (alarmTime - now < kReminderAnnounceSeconds) return ReminderTickAction::kAnnounce;
  return ReminderTickAction::kKeep;
}

bool operator==(const EditorTime& a, const EditorTime& b) { return a.hour == b.hour && a.minute == b.minute; }

EditorTime DefaultEditorTime(const LocalTime& now) {
  EditorTime time{now.hour, (now.minute + kEditorMinuteStep - 1) / kEditorMinuteStep * kEditorMinuteStep};
  if (time.minute == kMinutesPerHour) {
    time.minute = 0;
    time.hour = (time.hour + 1) % kHoursPerDay;  // after 23:50 the editor offers midnight
  }
  return time;
}

EditorTime EditorTimeOf(const ServerReminder& reminder, const ReminderClock& clock) {
  if (IsOneTimeReminderType(reminder.type)) {
    const LocalTime local = clock.ToLocal(reminder.alarmTime);
    return {local.hour, local.minute};
  }
  const int64_t seconds = reminder.alarmTime;
  return {static_cast<int>(seconds / kSecondsPerHour), static_cast<int>(seconds % kSecondsPerHour / kSecondsPerMinute)};
}

int64_t AlarmSecondsOf(const EditorTime& time) {
  return time.minute * kSecondsPerMinute + time.hour * kSecondsPerHour;
}

std::string TypeFromBoxes(const std::array<bool, kReminderDayBoxCount>& checked) {
  std::string type;
  for (int box = 0; box < kReminderDayBoxCount; ++box) {
    if (!checked[box]) continue;
    type += BoxDigit(box);
    type += static_cast<char>(kReminderTypeSeparator[0]);
  }
  return type;
}

std::wstring ReminderTimeText(const ServerReminder& reminder, const ReminderClock& clock) {
  wchar_t text[64] = {};
  if (IsOneTimeReminderType(reminder.type)) {
    const LocalTime local = clock.ToLocal(reminder.alarmTime);
    std::swprintf(text, std::size(text), kOneTimeFormat, local.month, local.day, local.hour, local.minute);
  } else {
    const EditorTime time = EditorTimeOf(reminder, clock);
    std::swprintf(text, std::size(text), kWeeklyTimeFormat, time.hour, time.minute);
  }
  return text;
}

std::wstring DayLabelsText(const std::string& type, const std::function<std::wstring(int box)>& label) {
  std::vector<std::wstring> pieces;
  SplitCString(AnsiToWide(type), kReminderTypeSeparator, pieces);
  std::wstring text;
  for (const std::wstring& piece : pieces) {
    const int box = BoxOfPiece(piece);
    if (box < 0) continue;
    text += label(box);
    text += kReminderTypeSeparator;
  }
  return text;
}

}  // namespace ludorax
