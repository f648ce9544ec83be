// The game host's one window: a child of the main window over its tab's game area, with
// the game page in an embedded browser, connected to the main program over the tab's
// channel. UI thread, except OnMessage, which runs on the channel's receive thread.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "gamehost/GameBaseMessageHandler.h"
#include "gamehost/GameHostConstants.h"
#include "shared/Browser.h"
#include "shared/IBrowerEvent.h"
#include "shared/IMsgProcess.h"

namespace ludorax {

class module_manager;

class CGameMainWnd : public IBrowerEvent, public IMsgProcess, public FennimorBaseWnd<CGameMainWnd> {
 public:
  // Reads the launch fields and the game window handle from `state`.
  explicit CGameMainWnd(module_manager& state);
  ~CGameMainWnd() override;

  // The browser, the channel and the hello; called by the creator once the window exists.
  void OnCreate() override;
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, bool* handled) override;

  // Receive thread: close and mute act here, the rest goes to the window.
  void OnMessage(int command, const char* body, int length) override;
  void OnBrowserEvent(int browserId, const wchar_t* name, const wchar_t* value) override;

  // A command that OnMessage posted as WM_GAME_COMMAND.
  void ExecuteCommand(int command, LPARAM value);
  bool OnPageReady(int browserId);

  DWORD Style() const noexcept { return style_; }
  DWORD ExStyle() const noexcept { return exStyle_; }
  Browser* GetBrowser() const noexcept { return browser_.get(); }
  bool IsPageReady() const noexcept { return pageReady_; }

 private:
  void OnDestroyWindow();
  void OnPageReadyTimer();
  void ShowIfWanted(bool takeForeground);
  void Layout(bool fullScreen);
  void SendPageReady(int browserId);
  void SendBrowserEvent(int browserId, const std::wstring& name, const std::wstring& value);
  HWND PostTarget() const noexcept;

  module_manager& state_;
  DWORD style_ = kGameWindowStyle;
  DWORD exStyle_ = kGameWindowExStyle;
  // Outlives its window: the browser is torn down in WM_DESTROY and deleted with us.
  std::unique_ptr<Browser> browser_;
  bool wantedVisible_ = false;
  bool helloSent_ = false;
  bool pageReady_ = false;
  bool fill_ = true;
};

}  // namespace ludorax
