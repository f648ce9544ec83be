#include "shell/PopupWindow.h"

#include "shared/ConfigXml.h"
#include "shared/WindowHelpers.h"
#include "shell/PopupManager.h"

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

bool popupWindow::on_script_call(const char*, UINT, const EngineValue*, EngineValue*) { return false; }

}  // namespace ludorax
