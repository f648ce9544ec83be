#include "component/AsyncMsgHandler.h"

namespace ludorax {

namespace {

CAsyncMsgHandler* g_handlers = nullptr;

// Stands in the list right behind the handler being called, so the walk goes on from there
// whatever that handler does to the list.
class BroadcastCursor final : public CAsyncMsgHandler {
 public:
  void OnMessage(const AsyncMessage*) noexcept override {}
};

}  // namespace

CAsyncMsgHandler::~CAsyncMsgHandler() { Unlink(); }

void CAsyncMsgHandler::Unlink() noexcept {
  if (!link_) return;
  *link_ = next_;
  if (next_) next_->link_ = link_;
  next_ = nullptr;
  link_ = nullptr;
}

void RegisterAsyncMsgHandler(CAsyncMsgHandler* handler) noexcept {
  if (!handler) return;
  handler->Unlink();
  handler->next_ = g_handlers;
  handler->link_ = &g_handlers;
  if (g_handlers) g_handlers->link_ = &handler->next_;
  g_handlers = handler;
}

void BroadcastAsyncMessage(UINT message, WPARAM wParam, LPARAM lParam) noexcept {
  const AsyncMessage value{message, wParam, lParam};
  CAsyncMsgHandler* handler = g_handlers;
  while (handler) {
    BroadcastCursor cursor;
    cursor.next_ = handler->next_;
    cursor.link_ = &handler->next_;
    if (handler->next_) handler->next_->link_ = &cursor.next_;
    handler->next_ = &cursor;
    handler->OnMessage(&value);
    handler = cursor.next_;
    // The cursor leaves the list as it goes out of scope.
  }
}

BOOL MatchTimerMessage(const MessageMatcher* matcher, const AsyncMessage* message) {
  return matcher->message == message->message && matcher->wParam == message->wParam;
}

BOOL MatchSignal(const MessageMatcher* matcher, const AsyncMessage* message) {
  return matcher->message == message->message && matcher->wParam == message->wParam &&
         matcher->lParam == message->lParam;
}

}  // namespace ludorax
