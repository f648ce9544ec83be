// What the main window's page commands ask of the pop-ups: the pop-up manager's side,
// reached through the one registered instance. Until a pop-up manager registers, there are
// no pop-ups: the requests do nothing and a pop-up browser has no page.
// UI thread only.
#pragma once

#include <string>

namespace ludorax {

class IPagePopups {
 public:
  virtual ~IPagePopups() = default;
  // Closes every pop-up of the type.
  virtual void CloseType(int type) = 0;
  // Shows the pop-up of the type modally (made when missing).
  virtual void ShowModal(int type) = 0;
  // The page pop-up of the type, when it exists, takes the title.
  virtual void SetTitle(int type, const std::wstring& title) = 0;
  // The browser pop-up of the type, when it exists, navigates to the URL.
  virtual void Navigate(int type, const std::wstring& url) = 0;
  // The browser pop-up of the type, when it exists, hears that its page has loaded.
  virtual void OnPageLoaded(int type) = 0;
  // The current location of the browser pop-up of the type; empty when there is none.
  virtual std::wstring Location(int type) const = 0;
};

// The registered pop-ups, or null. The registrant unregisters (null) before it goes.
IPagePopups* GetPagePopups();
void SetPagePopups(IPagePopups* popups);

}  // namespace ludorax
