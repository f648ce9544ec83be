#include "shared/BrowserEventMsg.h"

#include "shared/BrowserConstants.h"
#include "shared/PostedPayload.h"

namespace ludorax {

bool PostBrowserEvent(HWND owner, int browserId, std::wstring name, std::wstring value) {
  auto message = std::make_unique<BrowserEventMsg>();
  message->browserId = browserId;
  message->name = std::move(name);
  message->value = std::move(value);
  return PostPayloadInWParam(owner, WM_BROWSER_EVENT, std::move(message));
}

std::unique_ptr<BrowserEventMsg> TakeBrowserEvent(WPARAM wParam) {
  return TakePostedPayload<BrowserEventMsg>(static_cast<LPARAM>(wParam));
}

}  // namespace ludorax
