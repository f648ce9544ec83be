// ReminderSchedule: the main window's list of reminders due today or tomorrow, with
// absolute alarm times. A load replaces it, the tick announces and removes what is due,
// and a list kept past local midnight asks to be loaded again, so that the new day's
// weekly reminders ring too. UI thread only.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "accounts/ApiRecords.h"
#include "accounts/ReminderClock.h"

namespace ludorax {

class ReminderSchedule {
 public:
  explicit ReminderSchedule(const ReminderClock& clock = SystemClock()) : clock_(&clock) {}

  // Tests put a clock of their own here; it must outlive the schedule's use of it.
  void SetClock(const ReminderClock& clock) { clock_ = &clock; }
  const ReminderClock& Clock() const { return *clock_; }

  // The list becomes the due reminders of the map, for today.
  void Rebuild(const std::map<int, ServerReminder>& reminders);
  // The list as it is counts as today's (a reload that failed keeps what was known).
  void KeepForToday();
  // Every reminder whose time has passed is removed.
  void Purge();
  // Walks the list, taking now afresh for each: passed ones are removed, those due within
  // five seconds are removed and returned in list order for the toast, the rest stay.
  std::vector<ServerReminder> Tick();
  // Whether the list was made on a day that has ended.
  bool IsFromAnotherDay() const;

  const std::vector<ServerReminder>& Reminders() const { return list_; }

 private:
  const ReminderClock* clock_;
  std::vector<ServerReminder> list_;
  int64_t day_ = 0;  // local midnight of the day the list was made for; 0 before the first load
};

}  // namespace ludorax
