#include "shell/AccountPopDialog.h"

#include "shared/WindowHelpers.h"
#include "shell/MainWindowMessages.h"

namespace ludorax {

int AccountPopDialog::RunModal() {
  closeReported_ = false;
  return BasePopDialog::RunModal();
}

void AccountPopDialog::EndModal() {
  if (!closeReported_) {
    closeReported_ = true;
    if (HWND main = FindMainWindow()) ::PostMessageW(main, WM_ACCOUNT_CLOSED, ClosedWParam(), ClosedLParam());
  }
  BasePopDialog::EndModal();
}

}  // namespace ludorax
