// AccountPopDialog: what the two account windows (login, guest registration) share: each
// modal run ends by telling the main window once that the account window closed, with
// the parameters the window gives.
#pragma once

#include "shell/BasePopDialog.h"

namespace ludorax {

class AccountPopDialog : public BasePopDialog {
 public:
  explicit AccountPopDialog(PopupType type) : BasePopDialog(type) {}

  // Tells the main window the account window closed (once per modal run), then ends the
  // modal state.
  void EndModal() override;
  int RunModal() override;

 protected:
  // The wParam and lParam of the main window's WM_ACCOUNT_CLOSED.
  virtual WPARAM ClosedWParam() const { return 0; }
  virtual LPARAM ClosedLParam() const { return 0; }

 private:
  bool closeReported_ = false;
};

}  // namespace ludorax
