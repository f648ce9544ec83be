// The page-command vocabulary of the main window: every page event of its browsers, its
// pop-ups' browsers and its game hosts' pages arrives here as WM_BROWSER_EVENT.
#include "shell/MainWindow.h"

#include "shared/BrowserEventMsg.h"

namespace ludorax {

void window::OnBrowserEvent(const BrowserEventMsg& /*event*/) {
  // Not yet.
}

int window::OnToolbarEvent(int /*id*/, int layout) {
  // Not yet.
  return layout;
}

void window::OnTitleChange(int /*id*/, const std::wstring& /*title*/) {
  // Not yet.
}

void window::OnTitleIconChange(int /*id*/, const std::wstring& /*iconUrl*/) {
  // Not yet.
}

void window::OnDocumentComplete(int /*id*/, const std::wstring& /*url*/) {
  // Not yet.
}

void window::OnWindowClose(int /*id*/) {
  // Not yet.
}

void window::OnSetGameId(int /*id*/, const std::wstring& /*value*/) {
  // Not yet.
}

void window::OnCommandStateChange(int /*id*/, bool /*canGoBack*/, bool /*canGoForward*/) {
  // Not yet.
}

}  // namespace ludorax
