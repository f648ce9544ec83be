// The server-opening reminders of the main window: the list of those due today or
// tomorrow, and the tick that announces them with the alarm toast.
#include "shell/MainWindow.h"

#include "accounts/ReminderRequests.h"
#include "accounts/UserSession.h"
#include "accounts/UserStore.h"
#include "shell/BasePopDialog.h"
#include "shell/PopupManager.h"
#include "shell/ReminderPage.h"

namespace ludorax {

namespace {
const UserSession& Session() { return UserStore::Instance().Session(); }
}  // namespace

void window::LoadReminders(std::map<int, ServerReminder>* reminders) {
  std::map<int, ServerReminder> fetched;
  if (Session().IsLoggedIn()) FetchReminderList(Session(), &fetched);
  reminders_.Rebuild(fetched);
  if (reminders) *reminders = std::move(fetched);
}

void window::PurgeReminders() { reminders_.Purge(); }

void window::OnRemindersTimer() {
  if (reminders_.IsFromAnotherDay()) {
    // Yesterday's list knew only today's weekly reminders as tomorrow's.
    std::map<int, ServerReminder> fetched;
    if (Session().IsLoggedIn() && FetchReminderList(Session(), &fetched)) {
      reminders_.Rebuild(fetched);
    } else {
      reminders_.KeepForToday();  // what was known stays; the next day tries again
    }
  }
  for (const ServerReminder& due : reminders_.Tick()) ShowReminderToast(due);
}

void window::ShowReminderToast(const ServerReminder& reminder) {
  BasePopDialog* toast = PopupManager::Instance().Find(kPopupAlarmToast, true);
  if (!toast || !::IsWindow(toast->Handle())) return;
  toast->ShowCmd(SW_HIDE);
  ReminderPage::ShowAlarm(*toast, reminder);
  toast->ShowCmd(SW_SHOW);
}

}  // namespace ludorax
