#include "shell/PopupWindow2.h"

#include "shared/ConfigXml.h"
#include "shared/PageTrust.h"
#include "shared/WindowHelpers.h"
#include "shell/PageDom.h"
#include "shell/PopupPageConstants.h"

namespace ludorax {

popupWindow2::popupWindow2(PopupType type) : PagePopDialog(type) {
  const SIZE size = CConfigXml::GetInstance().GetSize(type);
  HWND main = FindMainWindow();
  RECT mainRect{};
  // Without a main window the work area stands in for it, so the window stays on screen.
  if (!main || !::GetWindowRect(main, &mainRect)) mainRect = PrimaryWorkArea();
  const POINT centre = CenteredOn(mainRect, size.cx, size.cy);
  Create(centre.x + kPopupBrowserShiftX, centre.y + kPopupBrowserShiftY, size.cx, size.cy, L"", main);
}

void popupWindow2::SetTitleIcon() {
  // The page names its icon: a file or share path there would have the engine open it.
  const std::wstring icon = Browser().FavIconUrl();
  if (IsWebUrl(icon)) SetPageAttribute(Handle(), kPopupTitleIconSelector, "src", icon);
}

}  // namespace ludorax
