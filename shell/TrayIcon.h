// TrayIcon: the main program's one icon in the notification area. The shell calls run on
// an icon thread of its own so that they never block the UI thread; mouse events arrive at
// the owner window as its callback message and are handled on the UI thread.
// Lives on the UI thread (SetOwner, SetIcon, OnNotify, Shutdown); the record belongs to the
// icon thread while that runs.
#pragma once

#include <windows.h>
#include <shellapi.h>

#include <functional>
#include <memory>
#include <string>

#include "shared/Holders.h"

namespace ludorax {

class TrayIcon {
 public:
  // The shell call; tests put a recorder in its place.
  using NotifyFunction = std::function<BOOL(DWORD operation, NOTIFYICONDATAW* record)>;

  explicit TrayIcon(NotifyFunction notify = &::Shell_NotifyIconW);
  ~TrayIcon();
  TrayIcon(const TrayIcon&) = delete;
  TrayIcon& operator=(const TrayIcon&) = delete;

  // The process-wide icon, made on first use; DestroyInstance shuts it down and deletes it,
  // and the next Instance makes a new one.
  static TrayIcon& Instance();
  static void DestroyInstance();

  // Set before the first icon: the window that gets the mouse events, and their message.
  void SetOwner(HWND owner, UINT callbackMessage);
  // Adds or changes the icon (null removes it) and its tip. Returns 1.
  int SetIcon(HICON icon, const std::wstring& tip);
  // The callback message's lParam; 1 when handled.
  int OnNotify(LPARAM mouseMessage);
  // What the menu's command does (a command the menu does not have does nothing).
  void OnMenuCommand(UINT command);
  // Asks the icon thread to quit and joins it (ended by force after the wait), then removes
  // the icon. Safe to call more than once.
  void Shutdown();

  UINT IconId() const { return record_.uID; }
  bool ThreadRunning() const;

 private:
  struct Request;
  struct ThreadStartParam;
  static unsigned __stdcall ThreadStart(void* param);
  void RunThread(std::unique_ptr<Request> first);
  void Apply(const Request& request);
  void ShowMenu();

  NotifyFunction notify_;
  NOTIFYICONDATAW record_{};
  UniqueHandle thread_;
  DWORD threadId_ = 0;
  UniqueHandle queueReady_;
};

}  // namespace ludorax
