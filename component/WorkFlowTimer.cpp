#include "component/WorkFlowTimer.h"

#include "component/WorkFlowDispatch.h"

namespace ludorax {

WorkFlowTimer::WorkFlowTimer(UINT periodMs) noexcept
    : MessageMatcher{&MatchTimerMessage, nullptr, WM_TIMER, reinterpret_cast<WPARAM>(this), 0} {
  // Never without a window: SetTimer would then pick an id of its own.
  const HWND window = WorkFlowDispatchWindow();
  set_ = window && ::SetTimer(window, reinterpret_cast<UINT_PTR>(this), periodMs, &WorkFlowTimerProc) != 0;
  if (!set_) ::OutputDebugStringW(L"Workflow timer: not set\n");
}

WorkFlowTimer::~WorkFlowTimer() {
  if (set_) KillWorkFlowTimer(reinterpret_cast<UINT_PTR>(this));
}

void CALLBACK WorkFlowTimerProc(HWND, UINT, UINT_PTR id, DWORD time) {
  LRESULT ignored = 0;
  AsyncWorkFlowHook(WorkFlowDispatchWindow(), WM_TIMER, id, static_cast<LPARAM>(time), &ignored);
}

void KillWorkFlowTimer(UINT_PTR id) noexcept { ::KillTimer(WorkFlowDispatchWindow(), id); }

}  // namespace ludorax
