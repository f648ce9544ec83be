#include "shell/SciterBaseDialog.h"

#include "shared/MessageLoop.h"

namespace ludorax {

void SciterBaseDialog::OnCreate() { ::ShowWindow(Handle(), SW_HIDE); }

int SciterBaseDialog::OnClose() {
  EndModal();
  return 1;
}

int SciterBaseDialog::RunModal() {
  HWND dialog = Handle();
  disabled_.clear();
  if (!::IsWindowVisible(dialog)) ::ShowWindow(dialog, SW_SHOW);
  for (HWND ancestor = ::GetParent(dialog); ancestor; ancestor = ::GetParent(ancestor)) {
    const LONG style = ::GetWindowLongW(ancestor, GWL_STYLE);
    if (style & WS_DISABLED) continue;
    ::SetWindowLongW(ancestor, GWL_STYLE, style | WS_DISABLED);
    disabled_.push_back(ancestor);
  }
  ::BringWindowToTop(dialog);
  const MessageLoopEnd end = RunMessageLoop(dialog);
  if (end.quit) {
    // The dialog (and so this object) still exists: the quit came first.
    SciterBaseDialog::EndModal();
    ::PostQuitMessage(end.exitCode);
  }
  // Otherwise the dialog is gone and its owner may have deleted the object.
  return 0;
}

void SciterBaseDialog::EndModal() {
  for (HWND window : disabled_) {
    if (!::IsWindow(window)) continue;
    const LONG style = ::GetWindowLongW(window, GWL_STYLE);
    if (style & WS_DISABLED) ::SetWindowLongW(window, GWL_STYLE, style & ~WS_DISABLED);
  }
  disabled_.clear();
}

}  // namespace ludorax
