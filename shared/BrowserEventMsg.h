// A page event on its way to the owner window of a browser (or of a game host's page).
#pragma once

#include <windows.h>

#include <memory>
#include <string>

namespace ludorax {

struct BrowserEventMsg {
  int browserId = 0;
  std::wstring name;
  std::wstring value;  // empty when the event has none
};

// Posts WM_BROWSER_EVENT with a new record; the receiving window frees it (see
// TakeBrowserEvent). False when the post failed (the record is freed then).
bool PostBrowserEvent(HWND owner, int browserId, std::wstring name, std::wstring value);

// For the WM_BROWSER_EVENT handler: the record that wParam carries, or null when wParam
// is not a record this process posted. Must be called for every such message, also for
// event names the receiver does not know, or the record leaks.
std::unique_ptr<BrowserEventMsg> TakeBrowserEvent(WPARAM wParam);

}  // namespace ludorax
