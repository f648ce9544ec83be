#include "accounts/ReminderClock.h"

#include <ctime>

namespace ludorax {

int64_t SystemReminderClock::Now() const { return ::_time64(nullptr); }

std::tm CalendarPartsOf(const LocalTime& local) {
  std::tm parts{};
  parts.tm_year = local.year - 1900;
  parts.tm_mon = local.month - 1;
  parts.tm_mday = local.day;
  parts.tm_hour = local.hour;
  parts.tm_min = local.minute;
  parts.tm_sec = local.second;
  parts.tm_wday = local.weekday;
  return parts;
}

LocalTime LocalTimeOf(const std::tm& parts) {
  return LocalTime{parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour,
                   parts.tm_min,         parts.tm_sec,     parts.tm_wday};
}

LocalTime SystemReminderClock::ToLocal(int64_t time) const {
  const __time64_t t = time;
  std::tm parts{};
  if (::_localtime64_s(&parts, &t) != 0) return LocalTime();  // before 1970 or past 3000: the epoch
  return LocalTimeOf(parts);
}

int64_t SystemReminderClock::FromLocal(const LocalTime& local) const {
  std::tm parts = CalendarPartsOf(local);
  parts.tm_isdst = -1;  // the zone's own rule for that day
  const __time64_t t = ::_mktime64(&parts);
  return t < 0 ? 0 : static_cast<int64_t>(t);
}

const ReminderClock& SystemClock() {
  static const SystemReminderClock clock;
  return clock;
}

int64_t LocalMidnightOf(const ReminderClock& clock, int64_t time) {
  LocalTime local = clock.ToLocal(time);
  local.hour = 0;
  local.minute = 0;
  local.second = 0;
  return clock.FromLocal(local);
}

}  // namespace ludorax
