// A periodic timer for a workflow: a matcher of its own ticks, set on the dispatch window
// with the matcher's address as its id. UI thread.
#pragma once

#include <windows.h>

#include "component/AsyncMsgHandler.h"

namespace ludorax {

// Wait for each tick with WaitForMatch(flow, &timer). The timer dies with the object, also
// when a cancellation unwinds through its scope.
class WorkFlowTimer : public MessageMatcher {
 public:
  explicit WorkFlowTimer(UINT periodMs) noexcept;
  ~WorkFlowTimer();
  WorkFlowTimer(const WorkFlowTimer&) = delete;
  WorkFlowTimer& operator=(const WorkFlowTimer&) = delete;

  // False when no timer could be set (no dispatch window yet).
  bool IsSet() const noexcept { return set_; }

 private:
  bool set_ = false;
};

// The timer procedure of workflow timers: hands the tick to the dispatch window's hook,
// which broadcasts it.
void CALLBACK WorkFlowTimerProc(HWND window, UINT message, UINT_PTR id, DWORD time);

void KillWorkFlowTimer(UINT_PTR id) noexcept;

}  // namespace ludorax
