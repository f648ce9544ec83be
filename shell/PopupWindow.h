// popupWindow: the page pop-up of every type below 100 but the browser frames (9, 10, 12,
// 14): its page is configuration URL 1000 + type at configuration size (type). The alarm
// toast (11) is topmost at the bottom-right of the primary work area and owned by the main
// window; the others are centred on the main window and owned by pop-up 9 when it is open,
// else by the main window. Its window is made, hidden, when the object is.
// One class answers the page functions of all its pages. Its members are spread over units
// by page:
//   PopupWindow.cpp           construction, creation, messages, the page-function table
//   PopupWindowSettings.cpp   the settings page (type 0): settings, hotkeys, folders, cache
//   PopupWindowAccount.cpp    the account and update functions of the other pages
//   PopupWindowRepair.cpp     the plug-in repair list (type 1)
//   PopupWindowReminders.cpp  the server-opening reminders (type 6)
// Some pages show an embedded browser (ShowBrowser). UI thread only.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "shared/PluginInfo.h"
#include "shell/PagePopDialog.h"
#include "shell/ReminderPage.h"

namespace ludorax {

class popupWindow final : public PagePopDialog {
 public:
  // `changeType` is the opener's value that the page reads.
  popupWindow(PopupType type, int changeType);

  // Loads the page and fills it for its type; the window stays hidden.
  void OnCreate() override;
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, bool* handled) override;
  // The page functions of every page; nothing else is answered, not even "debug".
  bool on_script_call(const char* name, UINT argc, const EngineValue* argv, EngineValue* result) override;

  // The embedded browser shows the URL (made on first use).
  bool ShowBrowser(const std::wstring& url) { return Navigate(url); }

  int ChangeType() const { return changeType_; }
  // The game and server that the game-message page (13) is about.
  void SetGame(int gameId, int serverId) {
    gameId_ = gameId;
    serverId_ = serverId;
  }

  // ---- The settings page ----
  // One setting's element ("#" + key name) shows the stored value, or the default.
  void LoadSetting(int key, const char* attribute);
  void DefaultSetting(int key, const char* attribute);
  // The stored value becomes the element's attribute.
  void SaveSetting(int key, const char* attribute);
  // "selecttab": the tab's panel is shown, the others hidden.
  void SelectSettingsTab(const std::wstring& tab);
  // "chekhotkey": whether the hotkey text could be registered for that hotkey, shown beside
  // it; an empty text shows the stored one again.
  void CheckHotKey(const std::wstring& hotKey, const std::wstring& keyName);
  // "clickBtn".
  void OnSettingsButton(const std::wstring& buttonId);

  // ---- Account and update functions ----
  void SetNewPassword(const std::wstring& password);
  void GotoLogin();
  void GotoGuestReg();
  void CloseGameTab();
  void ChangeResult(const std::wstring& result);
  void RunUpdate(const std::wstring& fileName);

 private:
  // Settings page.
  void ShowSetting(int key, const char* attribute, const std::wstring& value, bool defaults);
  void ChooseFolder(int key);
  void OpenFolder(int key);
  void OpenSubAccounts();
  void StartCacheCleaning();
  void OnCacheCleaned();
  // Repair list: the catalogue's rows under the browser cache's.
  void ShowRepairList();
  // The repair page's functions; true when the call is one of them.
  bool OnRepairPageCall(const char* name, UINT argc, EngineValue* result);
  // Reminder page: its first list, and its functions; true when the call is one of them.
  void ShowReminderList();
  bool OnReminderPageCall(const char* name, UINT argc, const EngineValue* argv, EngineValue* result);
  // Posts WM_CLOSE to this pop-up.
  void PostClose();

  int changeType_;
  int gameId_ = 0;
  int serverId_ = 0;
  bool cleaning_ = false;  // the browser cache is being cleared
  // The repair list's records: the browser cache's first, then the catalogue's.
  std::vector<PluginInfo> plugins_;
  // The reminder page's editor and its copy of the user's reminders.
  ReminderPage reminders_;
};

}  // namespace ludorax
