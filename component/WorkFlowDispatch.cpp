#include "component/WorkFlowDispatch.h"

#include <atomic>
#include <map>

#include "component/AsyncWorkFlow.h"
#include "component/WorkFlowConstants.h"
#include "shared/CriticalSection.h"

namespace ludorax {

namespace {

std::atomic<HWND> g_dispatchWindow{nullptr};

// Any program on the desktop can post the registered message, with any wParam. So a
// resumption carries no code, only a control block's address, and is honoured only for a
// block this process made whose resumption it posted and has not yet served. The map holds
// every block (they are never freed) and whether a resumption of it is on its way; the
// pool thread that posts and the UI thread that serves meet under the lock.
class PostedResumptions {
 public:
  bool Add(CAsyncWorkFlow* flow) noexcept {
    CAutoLocker hold(lock_);
    try {
      posted_.emplace(flow, false);
      return true;
    } catch (...) {
      return false;
    }
  }
  bool Mark(CAsyncWorkFlow* flow) noexcept {
    CAutoLocker hold(lock_);
    auto found = posted_.find(flow);
    if (found == posted_.end()) return false;
    found->second = true;
    return true;
  }
  void Unmark(CAsyncWorkFlow* flow) noexcept {
    CAutoLocker hold(lock_);
    auto found = posted_.find(flow);
    if (found != posted_.end()) found->second = false;
  }
  // The block of a wParam whose resumption is on its way, taken out of that state; else null.
  CAsyncWorkFlow* Take(WPARAM wParam) noexcept {
    CAutoLocker hold(lock_);
    auto found = posted_.find(reinterpret_cast<CAsyncWorkFlow*>(wParam));
    if (found == posted_.end() || !found->second) return nullptr;
    found->second = false;
    return found->first;
  }

 private:
  CCriticalSection lock_;
  std::map<CAsyncWorkFlow*, bool> posted_;
};

PostedResumptions& Resumptions() {
  static PostedResumptions resumptions;
  return resumptions;
}

}  // namespace

UINT WorkFlowMessage() noexcept {
  static const UINT message = ::RegisterWindowMessageW(kWorkFlowMessageName);
  return message;
}

HWND WorkFlowDispatchWindow() noexcept { return g_dispatchWindow.load(); }

bool AddKnownWorkFlow(CAsyncWorkFlow* flow) noexcept { return Resumptions().Add(flow); }

bool PostWorkFlowResumption(CAsyncWorkFlow* flow) noexcept {
  if (!Resumptions().Mark(flow)) return false;
  if (::PostMessageW(WorkFlowDispatchWindow(), WorkFlowMessage(), reinterpret_cast<WPARAM>(flow), 0)) return true;
  Resumptions().Unmark(flow);
  ::OutputDebugStringW(L"Workflow: its return to the UI thread could not be posted\n");
  return false;
}

BOOL AsyncWorkFlowHook(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) noexcept {
  HWND expected = nullptr;
  g_dispatchWindow.compare_exchange_strong(expected, window);
  const UINT workFlowMessage = WorkFlowMessage();
  if (workFlowMessage != 0 && message == workFlowMessage) {
    if (result) *result = 0;
    if (window == WorkFlowDispatchWindow()) {
      if (CAsyncWorkFlow* flow = Resumptions().Take(wParam)) ResumeWorkFlow(flow);
    }
    return TRUE;  // never broadcast: signals are made in this process, not posted
  }
  BroadcastAsyncMessage(message, wParam, lParam);
  return FALSE;
}

}  // namespace ludorax
