// The clock of the server-opening reminders: now, and the conversions between absolute
// times (seconds since 1970, UTC) and the local calendar. The program uses the system's
// clock and time zone; tests give a clock of their own with a fixed zone.
#pragma once

#include <cstdint>
#include <ctime>

namespace ludorax {

// A moment on the local calendar; `weekday` is 0 for Sunday to 6 for Saturday.
struct LocalTime {
  int year = 1970;
  int month = 1;  // 1 to 12
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;
  int weekday = 4;
};

class ReminderClock {
 public:
  virtual ~ReminderClock() = default;
  virtual int64_t Now() const = 0;
  virtual LocalTime ToLocal(int64_t time) const = 0;
  // The absolute time of a local moment (its weekday is not read).
  virtual int64_t FromLocal(const LocalTime& local) const = 0;
};

// The system's clock and time zone.
class SystemReminderClock final : public ReminderClock {
 public:
  int64_t Now() const override;
  LocalTime ToLocal(int64_t time) const override;
  int64_t FromLocal(const LocalTime& local) const override;
};

// The C library's calendar parts of a local moment, and back (its day of the year is not set).
std::tm CalendarPartsOf(const LocalTime& local);
LocalTime LocalTimeOf(const std::tm& parts);

// The process's system clock.
const ReminderClock& SystemClock();

// Local midnight of the day that holds `time`.
int64_t LocalMidnightOf(const ReminderClock& clock, int64_t time);

}  // namespace ludorax
