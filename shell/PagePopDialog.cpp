#include "shell/PagePopDialog.h"

#include "shared/BrowserConstants.h"
#include "shared/ConfigIds.h"
#include "shared/ConfigXml.h"
#include "shell/PageDom.h"
#include "shell/PopupForwarding.h"
#include "shell/PopupPageConstants.h"
#include "shell/SciterEngine.h"

namespace ludorax {

PagePopDialog::PagePopDialog(PopupType type, DWORD exStyle) : BasePopDialog(type, kDialogStyle, exStyle), browser_(type) {
  const SIZE corners = CConfigXml::GetInstance().GetSize(kSizeCornerRounding);
  SetCornerRounding(corners.cx, corners.cy, corners.cx, corners.cy);
  SetDragByBackground(true);
}

void PagePopDialog::OnCreate() {
  HWND hwnd = Handle();
  SciterEngine().SciterSetOption(hwnd, ENGINE_OPTION_DEBUG_MODE, 1);
  LoadPage(CConfigXml::GetInstance().GetUrl(kUrlPopupPageBase + GetPopupType()));
  ::ShowWindow(hwnd, SW_HIDE);  // its opener shows it
}

LRESULT PagePopDialog::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, bool* handled) {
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

void PagePopDialog::EndModal() {
  browser_.Reset();
  BasePopDialog::EndModal();
}

void PagePopDialog::Show(bool show) {
  const int command = show ? SW_SHOW : SW_HIDE;
  ::ShowWindow(Handle(), command);
  if (HWND browser = browser_.Window()) ::ShowWindow(browser, command);
  ::BringWindowToTop(Handle());
}

void PagePopDialog::SetTitle(const std::wstring& title) {
  HWND hwnd = Handle();
  ::SetWindowTextW(hwnd, title.c_str());
  SetPageValue(hwnd, kPopupTitleElement, title);
  SetPageValue(hwnd, kPopupTitleTextSelector, title);
}

}  // namespace ludorax
