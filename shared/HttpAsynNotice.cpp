#include "shared/HttpAsynNotice.h"

namespace ludorax {

LRESULT HttpAsynNotice::OnNotice(IHttpParam* param, bool ok, const char* text) {
  const char* reply = text ? text : "";
  if (window_ && ::IsWindow(window_) && message_ > 0) {
    // Sent, not posted: the reply text lives only until the window has handled it.
    return ::SendMessageW(window_, message_, ok ? 1 : 0, reinterpret_cast<LPARAM>(reply));
  }
  if (callback_) return callback_(param, ok, reply);
  return 0;
}

}  // namespace ludorax
