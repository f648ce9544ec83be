// The server-opening reminders' page (pop-up type 6): its first list when the page is made,
// and its ten page functions.
#include <cstring>

#include "shell/PageDom.h"
#include "shell/PopupWindow.h"
#include "shell/PopupWindowConstants.h"

namespace ludorax {

void popupWindow::ShowReminderList() {
  // The reminder page lists the user's reminders here (ReminderPage::List).
}

bool popupWindow::OnReminderPageCall(const char* name, UINT argc, const EngineValue*, EngineValue* result) {
  for (const PageFunctionRow& row : kReminderPageFunctions) {
    if (argc == row.argc && std::strcmp(name, row.name) == 0) {
      // Each goes to the reminder page (ReminderPage) once it is built; every one answers 0.
      SetScriptInt(result, 0);
      return true;
    }
  }
  return false;
}

}  // namespace ludorax
