// The server-opening reminders' page (pop-up type 6): its first list when the page is made,
// and its ten page functions, which the reminder page object answers.
#include <cstdlib>

#include "shell/PageDom.h"
#include "shell/PopupWindow.h"
#include "shell/PopupWindowConstants.h"

namespace ludorax {

namespace {
// The page's numbers arrive as text.
int Number(const EngineValue& value) { return _wtoi(EngineValueText(value).c_str()); }
}  // namespace

void popupWindow::ShowReminderList() { reminders_.List(Handle()); }

bool popupWindow::OnReminderPageCall(const char* name, UINT argc, const EngineValue* argv, EngineValue* result) {
  auto is = [name, argc](const char* expected, UINT count) { return IsPageCall(name, argc, expected, count); };
  HWND page = Handle();
  int answer = 0;
  if (is(kReminderFunctionNewEditor, 0)) {
    answer = reminders_.GetOpenServer(page);
  } else if (is(kReminderFunctionList, 0)) {
    answer = reminders_.List(page);
  } else if (is(kReminderFunctionDays, 0)) {
    answer = reminders_.SelectDay(page);
  } else if (is(kReminderFunctionSave, 0)) {
    answer = reminders_.Save(page);
  } else if (!argv) {
    return false;
  } else if (is(kReminderFunctionGame, 1)) {
    answer = reminders_.SelectGame(page, Number(argv[0]));
  } else if (is(kReminderFunctionServer, 1)) {
    answer = reminders_.SelectServer(page, Number(argv[0]));
  } else if (is(kReminderFunctionHour, 1)) {
    answer = reminders_.SelectHour(Number(argv[0]));
  } else if (is(kReminderFunctionMinute, 1)) {
    answer = reminders_.SelectMinute(Number(argv[0]));
  } else if (is(kReminderFunctionEdit, 1)) {
    answer = reminders_.Edit(page, Number(argv[0]));
  } else if (is(kReminderFunctionDelete, 1)) {
    answer = reminders_.Delete(page, Number(argv[0]));
  } else {
    return false;
  }
  SetScriptInt(result, answer);
  return true;
}

}  // namespace ludorax
