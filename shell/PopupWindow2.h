// popupWindow2: the browser pop-ups (types 9, 10, 12 and 14). Its page (configuration URL
// 1000 + type) is a title bar with the page's icon, title and close mark around the
// embedded browser, which shows the opener's URL. The window is made, hidden, with the
// object, owned by the main window and placed off its centre. UI thread only.
#pragma once

#include "shell/PagePopDialog.h"

namespace ludorax {

class popupWindow2 final : public PagePopDialog {
 public:
  explicit popupWindow2(PopupType type);

  // The browser's page has loaded: its icon goes into the title bar.
  void OnPageLoaded() override { SetTitleIcon(); }
  // "#title-icon" shows the icon of the browser's page.
  void SetTitleIcon();
};

}  // namespace ludorax
