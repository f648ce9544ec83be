// window: the main program's main window, a page window on "head.html". This unit holds
// its frame: creation, showing and hiding, the hand-over of a second start's line, and
// the end of the program when it is destroyed. The home view, tabs, toolbar, tray icon,
// timers and page functions join it with their own units.
#pragma once

#include <windows.h>

#include <memory>

#include "shell/LoginWorker.h"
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

  // Page "showLogin" (with the statistic) and page command "_showlogin": asks for the login
  // window when nobody is logged in or a login is going; 1 when it asked.
  int ShowLogin(bool withStatistic);
  // Page "min": minimised, still in the taskbar. Returns 0.
  int Minimize();
  // Page "max": fills the work area of its monitor, or returns to the normal rectangle.
  int ToggleMaximize();

  void OnCreate() override;
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, bool* handled) override;
  bool on_script_call(const char* name, UINT argc, const EngineValue* argv, EngineValue* result) override;

 private:
  LRESULT OnCopyData(const COPYDATASTRUCT* data);
  void StartLoginWorker();
  void OnShowLogin(LPARAM tip);
  // What the end of the program and the end of the session both stop.
  void StopServices();
  void OnHotKey(UINT modifiers, UINT key);
  int SecondsSinceStart() const;

  bool shown_ = true;
  bool maximised_ = false;
  bool startReported_ = false;
  bool servicesStopped_ = false;
  bool fullScreen_ = false;
  RECT normalRect_{};
  HICON icon_ = nullptr;  // shared resource icon: not destroyed
  std::unique_ptr<LoginWorker> loginWorker_;
};

}  // namespace ludorax
