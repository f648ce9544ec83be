// The account and update functions of the page pop-ups: a new password, the login and
// guest windows, closing the game tab, the outcome of an account change, and starting the
// update program.
#include <string>

#include "accounts/UserStore.h"
#include "shared/SystemHelpers.h"
#include "shell/MainWindowMessages.h"
#include "shell/PopupForwarding.h"
#include "shell/PopupLaunchers.h"
#include "shell/PopupManager.h"
#include "shell/PopupWindow.h"
#include "shell/PopupWindowConstants.h"
#include "shell/SettingsRules.h"

namespace ludorax {

void popupWindow::SetNewPassword(const std::wstring&) {
  // The stored password no longer logs in: it is forgotten, not replaced (the new one is
  // never kept).
  UserStore::Instance().ClearStoredPassword();
}

void popupWindow::GotoLogin() {
  PostClose();
  PostToMainWindow(WM_SHOW_LOGIN);
}

void popupWindow::GotoGuestReg() {
  PostClose();
  PostToMainWindow(WM_SHOW_GUESTREG, static_cast<WPARAM>(gameId_), static_cast<LPARAM>(serverId_));
}

void popupWindow::CloseGameTab() {
  PostClose();
  PostToMainWindow(WM_CLOSE_GAME, static_cast<WPARAM>(gameId_), static_cast<LPARAM>(serverId_));
}

void popupWindow::ChangeResult(const std::wstring& result) {
  if (_wtoi(result.c_str()) == 1) {
    PostToMainWindow(WM_LOGOUT, 0, 0);  // log out, keep the password, the login window again
  } else {
    PopupManager::Instance().CloseType(GetPopupType(), false);
  }
}

void popupWindow::RunUpdate(const std::wstring& fileName) {
  // Only a program that the installer put right into the program's folder.
  const std::wstring path = GetModulePath(0) + L"\\" + fileName;
  if (IsPlainFileName(fileName) && FileExists(path) && GetPopupLaunchers().openFile(path)) {
    PostToMainWindow(WM_QUIT);  // the program ends for the update
  }
  PostClose();
}

}  // namespace ludorax
