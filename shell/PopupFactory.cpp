// The shipped dialog factory of the pop-up manager: the class of each pop-up type.
#include <memory>

#include "shell/AdNoticeWnd.h"
#include "shell/BindNoticeWnd.h"
#include "shell/LoginWindow.h"
#include "shell/PopupManager.h"
#include "shell/PopupWindow.h"
#include "shell/PopupWindow2.h"

namespace ludorax {

std::unique_ptr<BasePopDialog> MakePopupDialog(PopupType type, int extra) {
  if (IsBrowserFramePopup(type)) return std::make_unique<popupWindow2>(type);
  if (type >= 0 && type < kPopupFirstSpecialType) return std::make_unique<popupWindow>(type, extra);
  if (type == kPopupBindNotice || type == kPopupBindTip) return std::make_unique<BindNoticeWnd>(type == kPopupBindTip);
  if (type == kPopupLoginWindow) return std::make_unique<loginWindow>();
  if (type == kPopupAdNotice) return std::make_unique<AdNoticeWnd>();
  // The guest window is made by its opener.
  return nullptr;
}

}  // namespace ludorax
