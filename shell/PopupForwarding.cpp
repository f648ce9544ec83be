#include "shell/PopupForwarding.h"

#include "shared/BrowserConstants.h"
#include "shared/BrowserEventMsg.h"
#include "shared/WindowHelpers.h"

namespace ludorax {

bool ForwardToMainWindow(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_HOTKEY && message != WM_BROWSER_EVENT) return false;
  const bool posted = PostToMainWindow(message, wParam, lParam);
  if (!posted && message == WM_BROWSER_EVENT) TakeBrowserEvent(wParam);  // freed here
  return true;
}

bool PostToMainWindow(UINT message, WPARAM wParam, LPARAM lParam) {
  HWND main = FindMainWindow();
  return main && ::PostMessageW(main, message, wParam, lParam);
}

}  // namespace ludorax
