#include "shell/PopupWindow.h"

#include "shared/BrowserConstants.h"
#include "shared/ConfigIds.h"
#include "shared/ConfigXml.h"
#include "shared/WindowHelpers.h"
#include "shell/PageDom.h"
#include "shell/PopupForwarding.h"
#include "shell/PopupManager.h"
#include "shell/SciterEngine.h"

namespace ludorax {

namespace {
constexpr char kTitleElement[] = "title";
constexpr char kTitleTextElement[] = "#title-text";
}  // namespace

popupWindow::popupWindow(PopupType type, int changeType)
    : BasePopDialog(type, kDialogStyle, type == kPopupAlarmToast ? WS_EX_TOPMOST : 0),
      changeType_(changeType),
      browser_(type) {
  const CConfigXml& config = CConfigXml::GetInstance();
  const SIZE size = config.GetSize(type);
  const SIZE corners = config.GetSize(kSizeCornerRounding);
  SetCornerRounding(corners.cx, corners.cy, corners.cx, corners.cy);
  SetDragByBackground(true);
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
  HWND hwnd = Handle();
  SciterEngine().SciterSetOption(hwnd, ENGINE_OPTION_DEBUG_MODE, 1);
  LoadPage(CConfigXml::GetInstance().GetUrl(kUrlPopupPageBase + GetPopupType()));
  ::ShowWindow(hwnd, SW_HIDE);  // its opener shows it
}

LRESULT popupWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, bool* handled) {
  switch (message) {
    case WM_SIZE:
      browser_.Anchor();
      break;
    case WM_HOTKEY:
      ForwardToMainWindow(message, wParam, lParam);
      break;
    case WM_BROWSER_EVENT:
      // The record is the main window's from here: nothing else may take it.
      ForwardToMainWindow(message, wParam, lParam);
      *handled = true;
      return 0;
    default:
      break;
  }
  // May delete this object (WM_DESTROY): nothing of it is used afterwards.
  return BasePopDialog::HandleMessage(message, wParam, lParam, handled);
}

bool popupWindow::on_script_call(const char*, UINT, const EngineValue*, EngineValue*) { return false; }

void popupWindow::EndModal() {
  browser_.Reset();
  BasePopDialog::EndModal();
}

void popupWindow::Show(bool show) {
  const int command = show ? SW_SHOW : SW_HIDE;
  ::ShowWindow(Handle(), command);
  if (HWND browser = browser_.Window()) ::ShowWindow(browser, command);
  ::BringWindowToTop(Handle());
}

bool popupWindow::ShowBrowser(const std::wstring& url) { return browser_.Navigate(Handle(), url); }

void popupWindow::SetTitle(const std::wstring& title) {
  HWND hwnd = Handle();
  ::SetWindowTextW(hwnd, title.c_str());
  SetPageValue(hwnd, kTitleElement, title);
  SetPageValue(hwnd, kTitleTextElement, title);
}

}  // namespace ludorax
