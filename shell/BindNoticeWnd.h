// BindNoticeWnd: the notices that ask a portal account to bind. The big one (type 101,
// "pop.html") shows the account's nickname and runs modally; the small one (type 104,
// "popup2.html") sits at the bottom-right of its parent's client area, follows the main
// window and closes itself a while after it is shown. Both are owned by the browser pop-up
// (type 9) when it is open, else by the main window, and made hidden with the object.
// UI thread only.
#pragma once

#include <windows.h>

#include "shell/BasePopDialog.h"

namespace ludorax {

class BindNoticeWnd final : public BasePopDialog {
 public:
  // `small`: the small notice (type 104), else the big one (type 101).
  explicit BindNoticeWnd(bool small);

  // The small notice's place at the bottom-right of its parent's client area, the big
  // one's from its configured rectangle; only while the window is visible.
  void Reposition();
  // Centred on its parent's window rectangle (the work area without one), keeping its size.
  void CenterInParent() { ludorax::CenterInParent(Handle()); }

  void OnCreate() override;
  // Hides the window and ends the modal state; the window is then destroyed.
  int OnClose() override;
  void OnTimer(UINT_PTR timerId) override;
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, bool* handled) override;
  // Showing the small notice (again) starts its time to close from the beginning.
  int ShowCmd(int command) override;
  // The notices' page functions; there is no "debug".
  bool on_script_call(const char* name, UINT argc, const EngineValue* argv, EngineValue* result) override;

  // How long the small notice stays after it is shown; 0 gives back the shipped time.
  static void SetTipTimeoutForTest(UINT milliseconds);

 private:
  bool IsSmall() const { return GetPopupType() == kPopupBindTip; }
  // "bind_account": the binding road for an account that is not bound, then close.
  void OnBindAccount();
  // "bind_Manual", or a user without a nickname: close and open the binding window.
  void OnBindManual();
};

}  // namespace ludorax
