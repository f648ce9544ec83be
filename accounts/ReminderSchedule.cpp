#include "accounts/ReminderSchedule.h"

#include <algorithm>

#include "accounts/ReminderRules.h"

namespace ludorax {

void ReminderSchedule::Rebuild(const std::map<int, ServerReminder>& reminders) {
  list_ = DueReminders(reminders, *clock_);
  KeepForToday();
}

void ReminderSchedule::KeepForToday() { day_ = LocalMidnightOf(*clock_, clock_->Now()); }

void ReminderSchedule::Purge() {
  const int64_t now = clock_->Now();
  list_.erase(std::remove_if(list_.begin(), list_.end(),
                             [now](const ServerReminder& reminder) { return reminder.alarmTime < now; }),
              list_.end());
}

std::vector<ServerReminder> ReminderSchedule::Tick() {
  std::vector<ServerReminder> due;
  std::vector<ServerReminder> kept;
  for (ServerReminder& reminder : list_) {
    switch (ClassifyReminder(reminder.alarmTime, clock_->Now())) {
      case ReminderTickAction::kDrop:
        break;
      case ReminderTickAction::kAnnounce:
        due.push_back(std::move(reminder));
        break;
      case ReminderTickAction::kKeep:
        kept.push_back(std::move(reminder));
        break;
    }
  }
  list_ = std::move(kept);
  return due;
}

bool ReminderSchedule::IsFromAnotherDay() const {
  return day_ != 0 && LocalMidnightOf(*clock_, clock_->Now()) != day_;
}

}  // namespace ludorax
