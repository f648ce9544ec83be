// loginWindow: the modal login dialog (pop-up 100) on "login.htm". The page enciphers the
// password (md5str), makes its portal requests (sendUrl) and reports a finished login
// (loginok); this side offers the remembered accounts in the page's two forms (the
// portal's, and the partner-platform accounts' of kind 1), fills a form from them, opens
// the partner sign-in pop-ups and counts statistics. Made hidden by the pop-up manager,
// which deletes it when its window goes; one lives at a time. UI thread only.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "shell/AccountPopDialog.h"

namespace ludorax {

struct RememberedAccount;
struct LoginFormElements;

class loginWindow final : public AccountPopDialog {
 public:
  loginWindow();
  ~loginWindow() override;

  // The live window, or null.
  static loginWindow* Live();

  void OnCreate() override;
  bool on_script_call(const char* name, UINT argc, const EngineValue* argv, EngineValue* result) override;

  // The text goes into "#logintip", which is shown.
  void ShowTip(const std::wstring& text);

  // A form filled from an account; with `fill` an empty name also empties the user input.
  void FillAccountFields(const RememberedAccount& account, bool fill);
  // "seluser", "seluser1", "deluser", "deluser1", "checkuser" by the page's argument text.
  void SelectUser(const std::wstring& idText, bool partnerForm);
  void DeleteUser(const std::wstring& idText, bool partnerForm);
  void CheckUser(const std::wstring& formText);
  int64_t SelectedUserId() const { return selectedUserId_; }

 private:
  void OnLoginOk(const EngineValue* argv);
  void OpenOAuth(const std::wstring& platform);
  void OnUserStat(const std::wstring& name);
  // Rebuilds a form's list from the saved accounts of its kind, leaving out `skipped` (0: none).
  void RebuildList(const LoginFormElements& form, int kind, int64_t skipped);
  void AppendListItem(const LoginFormElements& form, const RememberedAccount& account);

  int64_t selectedUserId_ = 0;
};

}  // namespace ludorax
