// PopupBrowserPane: the embedded browser of a page pop-up. It is made on the first
// navigation as a child of the pop-up over configuration rectangle (type), with browser id
// type + 10000 and the pop-up as its event window; the login token goes only onto a
// portal address. Its two bottom corners are cut, and it keeps the margins that rectangle
// has in the design size (configuration size (type)) when the pop-up is resized.
// UI thread only.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "shared/Browser.h"
#include "shell/PopupType.h"

namespace ludorax {

class PopupBrowserPane {
 public:
  explicit PopupBrowserPane(PopupType type) : type_(type) {}

  // Navigates the browser, made in `popup` on first use; false when it could not be made.
  bool Navigate(HWND popup, const std::wstring& url);
  // The pop-up was resized.
  void Anchor() const;
  // The browser and its window go.
  void Reset() { browser_.reset(); }
  // The browser's window; null without one.
  HWND Window() const;
  std::wstring Location() const;
  std::wstring FavIconUrl() const;

 private:
  PopupType type_;
  std::unique_ptr<Browser> browser_;
};

}  // namespace ludorax
