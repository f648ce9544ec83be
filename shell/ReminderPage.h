// ReminderPage: the server-opening reminders on the pages of the settings pop-up. On the
// reminder page (pop-up 6) it keeps the editor (time, day boxes, the reminder being edited,
// the portal's games and servers) and the page's own copy of the user's reminders, and
// answers the page's ten functions, each returning 0; on the alarm toast (pop-up 11) it
// fills in the reminder that is due. Page elements that are missing are skipped. Portal
// requests block the UI thread while they run. UI thread only.
#pragma once

#include <windows.h>

#include <map>
#include <string>
#include <vector>

#include "accounts/ApiRecords.h"
#include "accounts/ReminderRules.h"

namespace ludorax {

class BasePopDialog;

class ReminderPage {
 public:
  // "getOpenServer": a fresh editor at the default time, and the game list.
  int GetOpenServer(HWND page);
  // "selgameid": the game is chosen and its servers listed.
  int SelectGame(HWND page, int gameId);
  // "selserverid": a server of the chosen game is chosen.
  int SelectServer(HWND page, int serverId);
  // "selday": the type follows the checked day boxes.
  int SelectDay(HWND page);
  // "selhour", "selmin": hours 0 to 23, minutes 0 to 59; other values are ignored.
  int SelectHour(int hour);
  int SelectMinute(int minute);
  // "selok": adds or updates the reminder on the portal.
  int Save(HWND page);
  // "getclock": the user's reminders loaded again (the main window's list too) and listed.
  int List(HWND page);
  // "seldel": deletes the reminder on the portal and lists again.
  int Delete(HWND page, int reminderId);
  // "selupdate": a listed reminder into the editor.
  int Edit(HWND page, int reminderId);

  // Fills the toast page with the reminder and, on the alarm toast, plays its sound when
  // the reminder asks for one.
  static void ShowAlarm(BasePopDialog& toast, const ServerReminder& reminder);

 private:
  const GameEntry* ChosenGame() const;
  void ShowEditorTime(HWND page) const;
  void RenderList(HWND page) const;

  EditorTime time_;
  int editedId_ = 0;  // 0: a new reminder
  ServerReminder edited_;
  std::vector<GameEntry> games_;  // fetched once per pop-up
  std::map<int, ServerReminder> reminders_;
};

}  // namespace ludorax
