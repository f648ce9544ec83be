// PagePopDialog: the base of the page pop-ups (popupWindow and the browser pop-ups
// popupWindow2). Its page is configuration URL 1000 + type, its corners are rounded and it
// is dragged by its background; an embedded browser, made on the first navigation, keeps
// its margins when the window is resized and goes when the modal run ends. Global hotkeys
// and the browser's page events go on to the main window. UI thread only.
#pragma once

#include <windows.h>

#include <string>

#include "shell/BasePopDialog.h"
#include "shell/PopupBrowser.h"
#include "shell/PopupBrowserPane.h"

namespace ludorax {

class PagePopDialog : public BasePopDialog, public IPopupBrowser {
 public:
  explicit PagePopDialog(PopupType type, DWORD exStyle = 0);

  // Loads the page; the window stays hidden until its opener shows it.
  void OnCreate() override;
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, bool* handled) override;
  // The browser goes before the modal state ends.
  void EndModal() override;
  // The window and its browser together, brought to the top.
  void Show(bool show) override;

  // The embedded browser shows the URL (made on first use, with the session token when
  // the URL is a portal address).
  bool Navigate(const std::wstring& url) override { return browser_.Navigate(Handle(), url); }
  // The window text, the page's "title" and "#title-text".
  void SetTitle(const std::wstring& title) override;
  void OnPageLoaded() override {}
  std::wstring Location() const override { return browser_.Location(); }

  // The browser's window; null before the first navigation.
  HWND BrowserWindow() const { return browser_.Window(); }

 protected:
  const PopupBrowserPane& Browser() const { return browser_; }

 private:
  PopupBrowserPane browser_;
};

}  // namespace ludorax
