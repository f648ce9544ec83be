// popupWindow: the page pop-up of every type below 100 but the browser frames (9, 10, 12,
// 14): its page is configuration URL 1000 + type at configuration size (type). The alarm
// toast (11) is topmost at the bottom-right of the primary work area and owned by the main
// window; the others are centred on the main window and owned by pop-up 9 when it is open,
// else by the main window. Its window is made, hidden, when the object is.
// Some pages show an embedded browser (ShowBrowser). UI thread only.
#pragma once

#include <windows.h>

#include <string>

#include "shell/BasePopDialog.h"
#include "shell/PopupBrowser.h"
#include "shell/PopupBrowserPane.h"

namespace ludorax {

class popupWindow final : public BasePopDialog, public IPopupBrowser {
 public:
  // `changeType` is the opener's value that the page reads.
  popupWindow(PopupType type, int changeType);

  void OnCreate() override;
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, bool* handled) override;
  // The page functions come with the pages that need them; nothing else is answered, not
  // even "debug".
  bool on_script_call(const char* name, UINT argc, const EngineValue* argv, EngineValue* result) override;
  // The browser goes before the modal state ends.
  void EndModal() override;
  // The window and its browser together, brought to the top.
  void Show(bool show) override;

  // The embedded browser shows the URL (made on first use).
  bool ShowBrowser(const std::wstring& url);
  // The window text, the page's "title" and "#title-text".
  void SetTitle(const std::wstring& title) override;

  bool Navigate(const std::wstring& url) override { return ShowBrowser(url); }
  void OnPageLoaded() override {}
  std::wstring Location() const override { return browser_.Location(); }

  int ChangeType() const { return changeType_; }

 private:
  int changeType_;
  PopupBrowserPane browser_;
};

}  // namespace ludorax
