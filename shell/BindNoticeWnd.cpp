#include "shell/BindNoticeWnd.h"

#include <cstring>
#include <string>

#include "accounts/UserSession.h"
#include "accounts/UserStore.h"
#include "shared/BoxStat.h"
#include "shared/BrowserConstants.h"
#include "shared/ConfigIds.h"
#include "shared/ConfigXml.h"
#include "shared/TextHelpers.h"
#include "shared/WindowHelpers.h"
#include "shell/BindRequest.h"
#include "shell/MainWindowMessages.h"
#include "shell/PageDom.h"
#include "shell/PopupManager.h"
#include "shell/PopupPageConstants.h"
#include "shell/SciterEngine.h"

namespace ludorax {

namespace {

UINT g_tipTimeoutForTest = 0;  // UI thread only

UINT TipTimeoutMs() { return g_tipTimeoutForTest ? g_tipTimeoutForTest : kBindTipTimeoutMs; }

// The browser pop-up's window when it is open, else the main window.
HWND NoticeOwner() {
  if (const BasePopDialog* bindPopup = PopupManager::Instance().Find(kPopupBindBrowser, false)) {
    if (::IsWindow(bindPopup->Handle())) return bindPopup->Handle();
  }
  return FindMainWindow();
}

bool Named(const char* name, const char* expected) { return std::strcmp(name, expected) == 0; }

}  // namespace

void BindNoticeWnd::SetTipTimeoutForTest(UINT milliseconds) { g_tipTimeoutForTest = milliseconds; }

BindNoticeWnd::BindNoticeWnd(bool small) : BasePopDialog(small ? kPopupBindTip : kPopupBindNotice, kDialogStyle, 0) {
  RECT place{};  // the small notice is sized when it is shown
  if (!small) place = CConfigXml::GetInstance().GetRect(kRectBindNotice);
  SetDragByBackground(true);
  if (Create(place.left, place.top, place.right - place.left, place.bottom - place.top, L"", NoticeOwner()) == 1) {
    CenterInParent();
  }
}

void BindNoticeWnd::OnCreate() {
  HWND hwnd = Handle();
  ::ShowWindow(hwnd, SW_HIDE);
  SciterEngine().SciterSetOption(hwnd, ENGINE_OPTION_DEBUG_MODE, 1);
  if (IsSmall()) {
    CBoxStat::GetInstance().PostClick(kClickBindTip, 1, nullptr);
    LoadPage(kBindTipPage);
    return;
  }
  LoadPage(kBindNoticePage);
  const std::string nickname = UserStore::Instance().Session().GetNickname();
  SetPageValue(hwnd, kBindNoticeNameSelector, kBindNoticeNamePrefix + Utf8ToWide(nickname));
  // Without a nickname there is nothing to show: the binding window asks for one.
  if (nickname.empty()) OnBindManual();
}

int BindNoticeWnd::OnClose() {
  ::KillTimer(Handle(), kBindTipTimer);
  EndModal();
  ShowCmd(SW_HIDE);
  return 1;
}

void BindNoticeWnd::OnTimer(UINT_PTR timerId) {
  if (timerId != kBindTipTimer) return;
  ::KillTimer(Handle(), kBindTipTimer);
  ::PostMessageW(Handle(), WM_CLOSE, 0, 0);
}

LRESULT BindNoticeWnd::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, bool* handled) {
  if (message == WM_MOVE) {
    // Posted when the main window moves or changes size: the small notice keeps its corner.
    if (IsSmall()) Reposition();
    *handled = true;
    return 1;
  }
  // May delete this object (WM_DESTROY): nothing of it is used afterwards.
  return BasePopDialog::HandleMessage(message, wParam, lParam, handled);
}

int BindNoticeWnd::ShowCmd(int command) {
  HWND hwnd = Handle();
  ::KillTimer(hwnd, kBindTipTimer);
  ::ShowWindow(hwnd, command);
  if (command == SW_SHOW) {
    if (IsSmall()) ::SetTimer(hwnd, kBindTipTimer, TipTimeoutMs(), nullptr);
    Reposition();
  }
  return 1;
}

void BindNoticeWnd::Reposition() {
  HWND hwnd = Handle();
  if (!::IsWindowVisible(hwnd)) return;
  HWND parent = ::GetParent(hwnd);
  const CConfigXml& config = CConfigXml::GetInstance();
  int x = 0, y = 0, width = 0, height = 0;
  if (IsSmall()) {
    RECT client{};
    if (parent) ::GetClientRect(parent, &client);
    const RECT rect = config.GetRect(kRectBindTip);  // its right and bottom are the size
    width = rect.right;
    height = rect.bottom;
    x = client.right - width;
    y = client.bottom - height;
  } else {
    const RECT rect = config.GetRect(kRectBindNotice);
    x = rect.left;
    y = rect.top;
    width = rect.right - rect.left;
    height = rect.bottom - rect.top;
  }
  RECT parentRect{};
  if (parent && ::GetWindowRect(parent, &parentRect)) {
    x += parentRect.left;
    y += parentRect.top;
  }
  ::MoveWindow(hwnd, x, y, width, height, TRUE);
}

bool BindNoticeWnd::on_script_call(const char* name, UINT argc, const EngineValue* argv, EngineValue* result) {
  if (!name) return false;
  if (Named(name, kNoticeFunctionUserStat) && argc == 1) {
    CBoxStat::GetInstance().PostClick(kClickNoticeStat, 0, nullptr);
    SetScriptInt(result, 0);
  } else if (Named(name, kPopupFunctionGetToken) && argc == 0) {
    // Only the notices' own pages, which load no remote script, can call this.
    SetScriptText(result, AnsiToWide(UserStore::Instance().Session().GetToken()));
  } else if (Named(name, kNoticeFunctionBindAccount) && argc == 0) {
    OnBindAccount();
    SetScriptInt(result, 0);
  } else if (Named(name, kNoticeFunctionLoginOk) && argc == 3 && argv) {
    UserStore::Instance().Session().UpdateUser(WideToUtf8(EngineValueText(argv[2])));
    ::PostMessageW(Handle(), WM_CLOSE, 0, 0);
    SetScriptInt(result, 0);
  } else if (Named(name, kNoticeFunctionNotPrompt) && argc == 0) {
    SetScriptInt(result, 0);
  } else if (Named(name, kNoticeFunctionBindManual) && argc == 0) {
    OnBindManual();
    SetScriptInt(result, 0);
  } else if (Named(name, kNoticeFunctionBoxVersion) && argc == 0) {
    SetScriptText(result, kClientVersion);
  } else {
    return false;
  }
  return true;
}

void BindNoticeWnd::OnBindAccount() {
  CBoxStat::GetInstance().PostClick(kClickBindTip, 0, nullptr);
  AskToBind(FindMainWindow());
  ::PostMessageW(Handle(), WM_CLOSE, 0, 0);
}

void BindNoticeWnd::OnBindManual() {
  CBoxStat::GetInstance().PostClick(kClickBindManual, 0, nullptr);
  ::PostMessageW(Handle(), WM_CLOSE, 0, 0);
  ::PostMessageW(FindMainWindow(), WM_SHOW_BIND, 0, 0);
}

}  // namespace ludorax
