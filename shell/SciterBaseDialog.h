// SciterBaseDialog: a pop-up page window that its owner shows, often modally. A modal run
// disables the ancestors that were enabled, runs a message loop until the dialog is gone,
// and gives exactly those ancestors back their enabled state when it closes.
#pragma once

#include <windows.h>

#include <vector>

#include "shell/SciterBaseWnd.h"

namespace ludorax {

class SciterBaseDialog : public SciterBaseWnd<SciterBaseDialog> {
 public:
  SciterBaseDialog() : SciterBaseWnd(kDialogStyle, kDialogExStyle) {}
  SciterBaseDialog(DWORD style, DWORD exStyle) : SciterBaseWnd(style, exStyle) {}

  // Hidden until the owner shows it.
  void OnCreate() override;
  // Ends the modal state; the window may close.
  int OnClose() override;

  // Returns 0 when the dialog is gone. A WM_QUIT met meanwhile ends the run and is posted
  // again for the loop outside. A dialog already running modally is not run again: it
  // only comes to the front.
  virtual int RunModal();
  virtual void EndModal();

 private:
  std::vector<HWND> disabled_;
  HWND modalWindow_ = nullptr;  // the window a modal run is going on, until EndModal
};

}  // namespace ludorax
