// The shipped dialog factory of the pop-up manager: the class of each pop-up type.
#include <memory>

#include "shell/PopupManager.h"
#include "shell/PopupWindow.h"

namespace ludorax {

std::unique_ptr<BasePopDialog> MakePopupDialog(PopupType type, int extra) {
  // The browser frames' own class comes with their window; until then the page pop-up,
  // which frames a browser too, stands in for it.
  if (IsBrowserFramePopup(type)) return std::make_unique<popupWindow>(type, extra);
  if (type >= 0 && type < kPopupFirstSpecialType) return std::make_unique<popupWindow>(type, extra);
  // The login window, the bind notices and the advertisement come with their windows.
  return nullptr;
}

}  // namespace ludorax
