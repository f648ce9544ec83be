#include "shell/SciterBaseDialog.h"

#include "shared/DebugTrace.h"
#include "shared/MessageLoop.h"

namespace ludorax {

void SciterBaseDialog::OnCreate() { ::ShowWindow(Handle(), SW_HIDE); }

int SciterBaseDialog::OnClose() {
  EndModal();
  return 1;
}

int SciterBaseDialog::RunModal() {
  HWND dialog = Handle();
  // A second run inside the first would forget what the first disabled, and its owner
  // would stay disabled after the dialog closed.
  if (modalWindow_ && modalWindow_ == dialog && ::IsWindow(dialog)) {
    TraceDebug(L"RunModal refused: the dialog already runs modally\n");
    ::BringWindowToTop(dialog);
    return 0;
  }
  modalWindow_ = dialog;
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
  modalWindow_ = nullptr;
  for (HWND window : disabled_) {
    if (!::IsWindow(window)) continue;
    const LONG style = ::GetWindowLongW(window, GWL_STYLE);
    if (style & WS_DISABLED) ::SetWindowLongW(window, GWL_STYLE, style & ~WS_DISABLED);
  }
  disabled_.clear();
}

}  // namespace ludorax
