// The receivers of the dispatch window's messages: every CAsyncMsgHandler in one list is
// offered each message the dispatch window gets and each signal a workflow broadcasts;
// and the matchers by which a waiting workflow picks the message it waits for.
// UI thread only.
#pragma once

#include <windows.h>

namespace ludorax {

// The values of a window message.
struct AsyncMessage {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

class CAsyncMsgHandler {
 public:
  CAsyncMsgHandler() noexcept = default;
  // Leaves the list.
  virtual ~CAsyncMsgHandler();
  CAsyncMsgHandler(const CAsyncMsgHandler&) = delete;
  CAsyncMsgHandler& operator=(const CAsyncMsgHandler&) = delete;

  // A broadcast message (null: a workflow's cancellation). A handler may leave the list,
  // or be destroyed, during the call.
  virtual void OnMessage(const AsyncMessage* message) noexcept = 0;

  // Leaves the list in constant time; nothing when not in it.
  void Unlink() noexcept;

 private:
  friend void RegisterAsyncMsgHandler(CAsyncMsgHandler* handler) noexcept;
  friend void BroadcastAsyncMessage(UINT message, WPARAM wParam, LPARAM lParam) noexcept;

  CAsyncMsgHandler* next_ = nullptr;
  CAsyncMsgHandler** link_ = nullptr;  // the previous node's next_, or the list head; null when out
};

// Puts a handler at the front of the list.
void RegisterAsyncMsgHandler(CAsyncMsgHandler* handler) noexcept;

// Offers a message to every handler in the list, from the front. Handlers that join during
// the walk (at the front) are not visited; handlers may leave, also the one being called.
void BroadcastAsyncMessage(UINT message, WPARAM wParam, LPARAM lParam) noexcept;

// One test of a chain that a waiting workflow tries in order.
struct MessageMatcher {
  BOOL (*match)(const MessageMatcher* matcher, const AsyncMessage* message);
  const MessageMatcher* next;  // may be null
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

// Message and wParam.
BOOL MatchTimerMessage(const MessageMatcher* matcher, const AsyncMessage* message);
// Message, wParam and lParam.
BOOL MatchSignal(const MessageMatcher* matcher, const AsyncMessage* message);

}  // namespace ludorax
