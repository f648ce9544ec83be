// window: the main program's main window, a page window on "head.html". This unit holds
// its frame: creation, showing and hiding, the hand-over of a second start's line, and
// the end of the program when it is destroyed. The home view, tabs, toolbar, tray icon,
// timers and page functions join it with their own units.
#pragma once

#include <windows.h>

#include "shell/SciterBaseWnd.h"

namespace ludorax {

class window : public SciterBaseWnd<window> {
 public:
  window();
  ~window() override;

  // The one main window, or null.
  static window* Main();

  // Shows and restores it (show) or minimises it, and unless keep-visible hides it.
  void ShowMain(bool show, bool keepVisible);
  // Starts in the notification area: minimised, hidden, not shown.
  void SendToTray();
  bool IsShown() const { return shown_; }

  void OnCreate() override;
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, bool* handled) override;

 private:
  LRESULT OnCopyData(const COPYDATASTRUCT* data);

  bool shown_ = true;
};

}  // namespace ludorax
