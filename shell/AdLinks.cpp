#include "shell/AdLinks.h"

#include "shared/BrowserConstants.h"
#include "shared/BrowserEventMsg.h"
#include "shared/PageTrust.h"
#include "shell/PageCommandConstants.h"

namespace ludorax {

bool IsAllowedAdLink(const std::wstring& mode, const std::wstring& url) {
  const bool opensPage =
      mode == kCommandGoGame || mode == kCommandBlank || mode == kEventNewWindow || mode == kCommandWeb;
  return opensPage && IsWebUrl(url);
}

bool PostAdLink(HWND mainWindow, const std::wstring& mode, const std::wstring& url) {
  if (!IsAllowedAdLink(mode, url)) return false;
  return PostBrowserEvent(mainWindow, kHomeTabBrowserId, mode, url);
}

}  // namespace ludorax
