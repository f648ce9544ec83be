#include "component/AsyncWorkFlow.h"

#include "component/WorkFlowConstants.h"
#include "component/WorkFlowDispatch.h"

namespace ludorax {

int YieldWorkFlow(CAsyncWorkFlow* flow, int state) noexcept;

namespace {

// How a workflow last yielded, or how it was resumed.
enum WorkFlowState : int {
  kResumedOnUi = 0,  // cancellation is tested
  kResumedOnPool = 1,
  kAsksForUi = 2,
  kAsksForPool = 3,
  kWaiting = 4,
  kFinished = 5,
};

CAsyncWorkFlow* g_freeBlocks = nullptr;  // UI thread

// Given to a new fiber: it builds its control block and says where.
struct FiberStart {
  void* creator;
  CAsyncWorkFlow* block;
};

// GCC 12 takes the segment-relative read inside GetCurrentFiber for an access of an empty
// array at address 0.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
__attribute__((noinline)) void* CurrentFiber() noexcept { return ::GetCurrentFiber(); }
#pragma GCC diagnostic pop

bool IsThreadAFiberNow() noexcept {
  // IsThreadAFiber is missing before Vista; there a thread that is no fiber has 0 or 0x1E00
  // as its fiber data.
  using IsThreadAFiberFunction = BOOL(WINAPI*)();
  static const auto isThreadAFiber = reinterpret_cast<IsThreadAFiberFunction>(
      reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "IsThreadAFiber")));
  if (isThreadAFiber) return isThreadAFiber() != FALSE;
  const auto data = reinterpret_cast<uintptr_t>(CurrentFiber());
  return data != 0 && data != kNoFiberData;
}

bool MakeThreadAFiber() noexcept {
  if (IsThreadAFiberNow()) return true;
  // Converted threads stay fibers for the rest of their life.
  return ::ConvertThreadToFiber(nullptr) != nullptr;
}

DWORD WINAPI ResumeOnPoolThread(void* flow) { return ResumeWorkFlow(static_cast<CAsyncWorkFlow*>(flow)); }

// Yields and, resumed on the UI side, raises a pending cancellation (never on a pool
// thread: there the workflow ends at its next yield after it is back).
void YieldChecked(CAsyncWorkFlow* flow, int state) {
  if (YieldWorkFlow(flow, state) == kResumedOnUi) ThrowIfCancelled(flow);
}

}  // namespace

// Switches to the resumer; gives how the workflow was resumed.
int YieldWorkFlow(CAsyncWorkFlow* flow, int state) noexcept {
  flow->state_ = state;
  ::SwitchToFiber(flow->resumer_);
  return flow->state_;
}

void CALLBACK WorkFlowFiberProc(void* parameter) {
  auto* start = static_cast<FiberStart*>(parameter);
  CAsyncWorkFlow block(CurrentFiber());
  start->block = &block;
  ::SwitchToFiber(start->creator);  // `start` is gone once the creator runs again
  for (;;) block.RunOnce();
}

void CAsyncWorkFlow::RunOnce() noexcept {
  RegisterAsyncMsgHandler(this);
  try {
    functor_.function(functor_.argument, this);
  } catch (const CancelException&) {
    // Only noted: the end signal below resumes other fibers, which must not happen inside
    // a catch block (the exception state belongs to the thread, not the fiber).
  }
  if (owner_ && !IsCancelled()) {
    WorkFlowHandle* handle = owner_;
    *handle = nullptr;
    owner_ = nullptr;
    BroadcastSignal(handle);  // waiters on the end wake up
  }
  owner_ = nullptr;  // also after a cancellation
  matchers_ = nullptr;
  YieldWorkFlow(this, kFinished);
}

void CAsyncWorkFlow::OnMessage(const AsyncMessage* message) noexcept {
  if (state_ != kWaiting) return;
  bool matched = IsCancelled();
  if (!matched && message) {
    for (const MessageMatcher* matcher = matchers_; matcher && !matched; matcher = matcher->next) {
      matched = matcher->match(matcher, message) != FALSE;
    }
  }
  if (!matched) return;
  state_ = kResumedOnUi;
  if (message) matched_ = *message;
  ResumeWorkFlow(this);
}

HRESULT StartWorkFlow(const WorkFlowFunctor& functor, WorkFlowHandle* handle) noexcept {
  if (!functor.function) return E_INVALIDARG;
  if (!MakeThreadAFiber()) return E_FAIL;
  CAsyncWorkFlow* flow = g_freeBlocks;
  if (flow) {
    g_freeBlocks = flow->nextFree_;
    flow->nextFree_ = nullptr;
  } else {
    FiberStart start{CurrentFiber(), nullptr};
    void* fiber = ::CreateFiber(0, &WorkFlowFiberProc, &start);
    if (!fiber) {
      ::OutputDebugStringW(L"Workflow: no fiber could be made\n");
      return E_OUTOFMEMORY;
    }
    ::SwitchToFiber(fiber);
    flow = start.block;
    if (!AddKnownWorkFlow(flow)) {
      ::DeleteFiber(fiber);  // it never ran work
      return E_OUTOFMEMORY;
    }
  }
  flow->state_ = kResumedOnUi;
  flow->functor_ = functor;
  flow->owner_ = handle;
  if (handle) *handle = flow;
  ResumeWorkFlow(flow);
  return S_OK;
}

DWORD ResumeWorkFlow(CAsyncWorkFlow* flow) noexcept {
  if (!MakeThreadAFiber()) {
    ::OutputDebugStringW(L"Workflow: this thread cannot switch fibers\n");
    return 0;
  }
  flow->resumer_ = CurrentFiber();
  ::SwitchToFiber(flow->fiber_);
  switch (flow->state_) {
    case kAsksForUi:
      flow->state_ = kResumedOnUi;
      PostWorkFlowResumption(flow);
      break;
    case kAsksForPool:
      flow->state_ = kResumedOnPool;
      if (!::QueueUserWorkItem(&ResumeOnPoolThread, flow, WT_EXECUTEDEFAULT)) {
        ::OutputDebugStringW(L"Workflow: no pool thread; it goes on here\n");
        ResumeWorkFlow(flow);
      }
      break;
    case kFinished:
      flow->Unlink();
      flow->nextFree_ = g_freeBlocks;
      g_freeBlocks = flow;
      break;
    default:  // waiting: parked until a broadcast matches
      break;
  }
  return 0;
}

void SwitchToUiThread(CAsyncWorkFlow* flow) { YieldChecked(flow, kAsksForUi); }

ThreadPoolScope SwitchToThreadPool(CAsyncWorkFlow* flow) {
  YieldChecked(flow, kAsksForPool);
  return ThreadPoolScope(flow);
}

ThreadPoolScope::~ThreadPoolScope() { YieldWorkFlow(flow_, kAsksForUi); }

const AsyncMessage* WaitForMatch(CAsyncWorkFlow* flow, const MessageMatcher* chain) {
  // A cancelled workflow is not parked: the broadcast that would wake it has been sent.
  ThrowIfCancelled(flow);
  flow->matchers_ = chain;
  YieldChecked(flow, kWaiting);
  flow->matchers_ = nullptr;
  return &flow->matched_;
}

void WaitForSignal(CAsyncWorkFlow* flow, const void* key) {
  const MessageMatcher signal{&MatchSignal, nullptr, WorkFlowMessage(), reinterpret_cast<WPARAM>(key), 0};
  WaitForMatch(flow, &signal);
}

void BroadcastSignal(const void* key) noexcept {
  BroadcastAsyncMessage(WorkFlowMessage(), reinterpret_cast<WPARAM>(key), 0);
}

void CancelWorkFlow(WorkFlowHandle* handle) noexcept {
  if (!handle || !*handle) return;
  CAsyncWorkFlow* flow = *handle;
  *handle = nullptr;
  flow->owner_ = CAsyncWorkFlow::Cancelled();
  flow->OnMessage(nullptr);
  BroadcastSignal(handle);
}

void ThrowIfCancelled(CAsyncWorkFlow* flow) {
  if (flow->IsCancelled()) throw CAsyncWorkFlow::CancelException();
}

}  // namespace ludorax
