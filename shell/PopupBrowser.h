// IPopupBrowser: a pop-up whose page frames an embedded browser of its own (the page
// pop-ups and the browser pop-ups). The main window reaches that browser through the
// pop-up manager: its title, its navigation, its loaded page and where it is.
// UI thread only.
#pragma once

#include <string>

namespace ludorax {

class IPopupBrowser {
 public:
  virtual ~IPopupBrowser() = default;
  // Shows the URL in the pop-up's browser, made on first use; true when it took the page.
  virtual bool Navigate(const std::wstring& url) = 0;
  // The window's and the page's title.
  virtual void SetTitle(const std::wstring& title) = 0;
  // The browser's page has loaded.
  virtual void OnPageLoaded() = 0;
  // The browser's current location; empty without a browser.
  virtual std::wstring Location() const = 0;
};

}  // namespace ludorax
