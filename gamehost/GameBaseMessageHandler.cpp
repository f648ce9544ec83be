#include "gamehost/GameBaseMessageHandler.h"

namespace ludorax {

LRESULT GameBaseMessageHandler::HandleMessage(UINT message, WPARAM wParam, LPARAM /*lParam*/, bool* handled) {
  switch (message) {
    case WM_DESTROY:
      OnDestroy();
      break;
    case WM_CLOSE:
      if (OnClose() != 1 && handled) *handled = true;
      break;
    case WM_TIMER:
      OnTimer(static_cast<UINT_PTR>(wParam));
      break;
    default:
      break;
  }
  return 0;
}

}  // namespace ludorax
