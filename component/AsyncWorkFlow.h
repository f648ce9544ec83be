// Cooperative workflows on fibers. A workflow starts on the UI thread, may move to a
// thread-pool thread for blocking work and back, may wait for a message of the dispatch
// window or a signal of another workflow, and can be cancelled from outside, which unwinds
// it with CAsyncWorkFlow::CancelException from its next wait.
//
// Everything here belongs to the UI thread, except the code of a workflow between
// SwitchToThreadPool and the end of its ThreadPoolScope, which runs on one pool thread at a
// time and must not touch UI-thread data.
//
// libstdc++ keeps its exception state per thread, not per fiber: a workflow never switches
// fibers inside a catch block, and nothing here relies on std::uncaught_exceptions.
#pragma once

#include <windows.h>

#include <atomic>

#include "component/AsyncMsgHandler.h"

namespace ludorax {

class CAsyncWorkFlow;

// The body of a workflow: (the argument given at the start, its control block). Only a
// cancellation may leave it by exception; any other ends the process.
using WorkFlowFunction = void (*)(void* argument, CAsyncWorkFlow* flow);
struct WorkFlowFunctor {
  WorkFlowFunction function;
  void* argument;
};

// The owner's variable for one workflow: the running workflow, null once it has ended (or
// was cancelled). Its address is also the signal key of the workflow's end.
using WorkFlowHandle = CAsyncWorkFlow*;

// A workflow's control block. It lives on its fiber's own stack; finished blocks and their
// fibers are kept for reuse, never deleted.
class CAsyncWorkFlow final : public CAsyncMsgHandler {
 public:
  // Thrown inside a cancelled workflow; caught where the workflow began. Deliberately no
  // std::exception, so a workflow's catch of those does not swallow it.
  struct CancelException {};

  // While waiting: resumes when cancelled, or when a matcher of the chain accepts the message.
  void OnMessage(const AsyncMessage* message) noexcept override;

 private:
  friend void CALLBACK WorkFlowFiberProc(void* parameter);
  friend HRESULT StartWorkFlow(const WorkFlowFunctor& functor, WorkFlowHandle* handle) noexcept;
  friend DWORD ResumeWorkFlow(CAsyncWorkFlow* flow) noexcept;
  friend void ThrowIfCancelled(CAsyncWorkFlow* flow);
  friend void CancelWorkFlow(WorkFlowHandle* handle) noexcept;
  friend const AsyncMessage* WaitForMatch(CAsyncWorkFlow* flow, const MessageMatcher* chain);
  friend int YieldWorkFlow(CAsyncWorkFlow* flow, int state) noexcept;

  explicit CAsyncWorkFlow(void* fiber) noexcept : fiber_(fiber) {}
  void RunOnce() noexcept;
  bool IsCancelled() const noexcept { return owner_ == Cancelled(); }
  static WorkFlowHandle* Cancelled() noexcept { return reinterpret_cast<WorkFlowHandle*>(static_cast<intptr_t>(-1)); }

  WorkFlowHandle* owner_ = nullptr;  // the owner's handle variable, null for none, Cancelled()
  void* const fiber_;
  void* resumer_ = nullptr;  // the fiber that last switched in, to which the workflow yields
  std::atomic<int> state_{0};  // read by broadcasts while the workflow may run on a pool thread
  WorkFlowFunctor functor_{};
  const MessageMatcher* matchers_ = nullptr;  // while waiting
  AsyncMessage matched_{};                    // after a match
  CAsyncWorkFlow* nextFree_ = nullptr;
};

// Runs a workflow on a fiber of its own until it first yields or ends. *handle (may be
// null) holds it while it runs. Fails, with nothing run and *handle untouched, when no fiber
// can be had. UI thread.
HRESULT StartWorkFlow(const WorkFlowFunctor& functor, WorkFlowHandle* handle) noexcept;

// Switches into the workflow on the calling thread and acts on how it yields. For the
// engine's own use (the dispatch window's resumption, pool work items, matches).
DWORD ResumeWorkFlow(CAsyncWorkFlow* flow) noexcept;

// The code after it runs on the UI thread (a yield to the message loop when already there).
void SwitchToUiThread(CAsyncWorkFlow* flow);

// Back to the UI thread when it ends, also when a cancellation unwinds through it. The way
// back tests no cancellation (a throw from a destructor would end the process): the
// workflow's next yield does.
class [[nodiscard]] ThreadPoolScope {
 public:
  explicit ThreadPoolScope(CAsyncWorkFlow* flow) noexcept : flow_(flow) {}
  ~ThreadPoolScope();
  ThreadPoolScope(const ThreadPoolScope&) = delete;
  ThreadPoolScope& operator=(const ThreadPoolScope&) = delete;

 private:
  CAsyncWorkFlow* flow_;
};

// The code after it, until the scope ends, runs on a thread-pool thread.
ThreadPoolScope SwitchToThreadPool(CAsyncWorkFlow* flow);

// Parks the workflow until a broadcast message passes a matcher of the chain, and gives
// that message (valid until the next wait). The chain must live until then. UI thread.
const AsyncMessage* WaitForMatch(CAsyncWorkFlow* flow, const MessageMatcher* chain);

// Waits for the signal {the registered message, key, 0}.
void WaitForSignal(CAsyncWorkFlow* flow, const void* key);

// Broadcasts the signal {the registered message, key, 0}.
void BroadcastSignal(const void* key) noexcept;

// Ends the workflow of a handle: the handle becomes null, a waiting workflow unwinds at
// once, a running one at its next wait or return to the UI thread; then the end signal (the
// handle's address) goes out. Nothing for a null handle.
void CancelWorkFlow(WorkFlowHandle* handle) noexcept;

// Throws CAsyncWorkFlow::CancelException in a cancelled workflow.
void ThrowIfCancelled(CAsyncWorkFlow* flow);

}  // namespace ludorax
