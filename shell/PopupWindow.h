// popupWindow: the page pop-up of every type below 100 but the browser frames (9, 10, 12,
// 14): its page is configuration URL 1000 + type at configuration size (type). The alarm
// toast (11) is topmost at the bottom-right of the primary work area and owned by the main
// window; the others are centred on the main window and owned by pop-up 9 when it is open,
// else by the main window. Its window is made, hidden, when the object is.
// Some pages show an embedded browser (ShowBrowser). UI thread only.
#pragma once

#include <windows.h>

#include <string>

#include "shell/PagePopDialog.h"

namespace ludorax {

class popupWindow final : public PagePopDialog {
 public:
  // `changeType` is the opener's value that the page reads.
  popupWindow(PopupType type, int changeType);

  // The page functions come with the pages that need them; nothing else is answered, not
  // even "debug".
  bool on_script_call(const char* name, UINT argc, const EngineValue* argv, EngineValue* result) override;

  // The embedded browser shows the URL (made on first use).
  bool ShowBrowser(const std::wstring& url) { return Navigate(url); }

  int ChangeType() const { return changeType_; }

 private:
  int changeType_;
};

}  // namespace ludorax
