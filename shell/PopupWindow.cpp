#include "shell/PopupWindow.h"


#include "accounts/UserSession.h"
#include "accounts/UserStore.h"
#include "shared/BrowserConstants.h"
#include "shared/ConfigXml.h"
#include "shared/TextHelpers.h"
#include "shared/WindowHelpers.h"
#include "shell/PageDom.h"
#include "shell/PopupManager.h"
#include "shell/PopupPageConstants.h"
#include "shell/PopupWindowConstants.h"
#include "shell/WebLinkOpener.h"

namespace ludorax {

popupWindow::popupWindow(PopupType type, int changeType)
    : PagePopDialog(type, type == kPopupAlarmToast ? WS_EX_TOPMOST : 0), changeType_(changeType) {
  const SIZE size = CConfigXml::GetInstance().GetSize(type);
  HWND main = FindMainWindow();
  if (type == kPopupAlarmToast) {
    const RECT work = PrimaryWorkArea();
    Create(work.right - work.left - size.cx, work.bottom - work.top - size.cy, size.cx, size.cy, L"", main);
    return;
  }
  HWND owner = main;
  if (const BasePopDialog* bindPopup = PopupManager::Instance().Find(kPopupBindBrowser, false)) {
    if (::IsWindow(bindPopup->Handle())) owner = bindPopup->Handle();
  }
  RECT mainRect{};
  if (!main || !::GetWindowRect(main, &mainRect)) {
    CreateCentered(size.cx, size.cy, L"", owner);  // no main window: the work area's centre
    return;
  }
  const POINT corner = CenteredOn(mainRect, size.cx, size.cy);
  Create(corner.x, corner.y, size.cx, size.cy, L"", owner);
}

void popupWindow::OnCreate() {
  PagePopDialog::OnCreate();  // the page, the window hidden
  switch (GetPopupType()) {
    case kPopupSettings:
      for (const SettingRow& row : kSettingRows) LoadSetting(row.key, row.attribute);
      break;
    case kPopupPluginRepair:
      ShowRepairList();
      break;
    case kPopupReminders:
      ShowReminderList();
      break;
    default:
      break;
  }
}

LRESULT popupWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, bool* handled) {
  if (message == WM_CACHE_CLEANED) {
    OnCacheCleaned();
    *handled = true;
    return 0;
  }
  // May delete this object (WM_DESTROY): nothing of it is used afterwards.
  return PagePopDialog::HandleMessage(message, wParam, lParam, handled);
}

bool popupWindow::on_script_call(const char* name, UINT argc, const EngineValue* argv, EngineValue* result) {
  if (!name) return false;
  if (OnRepairPageCall(name, argc, result) || OnReminderPageCall(name, argc, argv, result)) return true;
  if (argc > 0 && !argv) return false;
  auto is = [name, argc](const char* expected, UINT count) { return IsPageCall(name, argc, expected, count); };
  auto text = [argv](UINT i) { return EngineValueText(argv[i]); };
  if (is(kPopupFunctionChangeType, 0)) {
    SetScriptInt(result, changeType_);
    return true;
  }
  if (is(kPopupFunctionVersion, 0)) {
    SetScriptText(result, kClientVersion);
    return true;
  }
  if (is(kPopupFunctionGetToken, 0)) {
    // Our own pages ask, which load no remote script.
    SetScriptText(result, AnsiToWide(UserStore::Instance().Session().GetToken()));
    return true;
  }
  // The rows below answer 0. A row that closes this pop-up posts the close, so the object
  // is still there when its handler returns.
  if (is(kPopupFunctionSelectTab, 1)) {
    SelectSettingsTab(text(0));
  } else if (is(kPopupFunctionClickButton, 1)) {
    OnSettingsButton(text(0));
  } else if (is(kPopupFunctionCheckHotKey, 2)) {
    CheckHotKey(text(0), text(1));
  } else if (is(kPopupFunctionSetNewPassword, 1)) {
    SetNewPassword(text(0));
  } else if (is(kPopupFunctionChangeResult, 1)) {
    ChangeResult(text(0));
  } else if (is(kPopupFunctionRunUpdate, 1)) {
    RunUpdate(text(0));
  } else if (is(kPopupFunctionGotoLogin, 0)) {
    GotoLogin();
  } else if (is(kPopupFunctionGotoGuestReg, 0)) {
    GotoGuestReg();
  } else if (is(kPopupFunctionCloseTab, 0)) {
    CloseGameTab();
  } else if (is(kPopupFunctionJumpUrl, 1)) {
    OpenWebLink(text(0));  // web links only
  } else {
    return false;
  }
  SetScriptInt(result, 0);
  return true;
}

void popupWindow::PostClose() { ::PostMessageW(Handle(), WM_CLOSE, 0, 0); }

}  // namespace ludorax
