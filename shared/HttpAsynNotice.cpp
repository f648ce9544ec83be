#include "shared/HttpAsynNotice.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace ludorax {

namespace {

// The reply texts being sent right now (one per busy worker); each stays listed until
// the window has returned from the message.
std::mutex g_deliveryLock;
std::vector<const void*>& RepliesInDelivery() {
  static std::vector<const void*> replies;
  return replies;
}

class ReplyDelivery {
 public:
  explicit ReplyDelivery(const void* text) : text_(text) {
    std::lock_guard<std::mutex> lock(g_deliveryLock);
    RepliesInDelivery().push_back(text_);
  }
  ~ReplyDelivery() {
    std::lock_guard<std::mutex> lock(g_deliveryLock);
    auto& replies = RepliesInDelivery();
    replies.erase(std::find(replies.begin(), replies.end(), text_));
  }
  ReplyDelivery(const ReplyDelivery&) = delete;
  ReplyDelivery& operator=(const ReplyDelivery&) = delete;

 private:
  const void* text_;
};

}  // namespace

bool IsReplyInDelivery(const void* text) {
  if (!text) return false;
  std::lock_guard<std::mutex> lock(g_deliveryLock);
  const auto& replies = RepliesInDelivery();
  return std::find(replies.begin(), replies.end(), text) != replies.end();
}

LRESULT HttpAsynNotice::OnNotice(IHttpParam* param, bool ok, const char* text) {
  const char* reply = text ? text : "";
  if (window_ && ::IsWindow(window_) && message_ > 0) {
    // Sent, not posted: the reply text lives only until the window has handled it.
    const ReplyDelivery delivery(reply);
    return ::SendMessageW(window_, message_, ok ? 1 : 0, reinterpret_cast<LPARAM>(reply));
  }
  if (callback_) return callback_(param, ok, reply);
  return 0;
}

}  // namespace ludorax
