// A main window made in a test runs the start-up login, which finds nobody and asks for the
// login window, a modal run that would wait for a user. Tests that do not test that take
// the request before they handle the window's messages.
#pragma once

#include <windows.h>

#include "accounts/UserSession.h"
#include "accounts/UserStore.h"
#include "shared/PostedPayload.h"
#include "shell/MainWindowMessages.h"

namespace ludorax::testing {

// Waits (without handling messages: the login worker only posts) until the start-up login
// has ended, then removes its WM_SHOW_LOGIN from the window's queue. False on time-out.
inline bool TakeStartupLoginRequest(HWND main, DWORD timeoutMs = 15000) {
  const UserSession& session = UserStore::Instance().Session();
  const DWORD start = ::GetTickCount();
  while (session.IsBusy()) {
    if (::GetTickCount() - start >= timeoutMs) return false;
    ::Sleep(10);
  }
  ::Sleep(100);  // the request is posted just after the busy flag clears
  MSG msg;
  while (::PeekMessageW(&msg, main, WM_SHOW_LOGIN, WM_SHOW_LOGIN, PM_REMOVE)) TakePostedPayload<char[]>(msg.lParam);
  return true;
}

}  // namespace ludorax::testing
