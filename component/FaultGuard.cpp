#include "component/FaultGuard.h"

namespace ludorax {

// One guard on the stack of the thread running it.
struct FaultGuardFrame {
  void* jump[5];  // __builtin_setjmp's buffer: five words
  FaultGuardFrame* outer;
  FaultUndo* undo;  // innermost registered action

  void RunUndo() noexcept {
    while (FaultUndo* item = undo) {
      undo = item->outer_;
      item->action_(item->context_);
    }
  }
};

namespace {

// A plain TLS slot, not thread_local: the exception handler runs on any faulting thread,
// and the first use of a thread_local there may allocate, perhaps inside a heap that the
// fault left locked.
DWORD GuardSlot() noexcept {
  static const DWORD slot = ::TlsAlloc();
  return slot;
}

FaultGuardFrame* CurrentFrame() noexcept {
  const DWORD slot = GuardSlot();
  return slot == TLS_OUT_OF_INDEXES ? nullptr : static_cast<FaultGuardFrame*>(::TlsGetValue(slot));
}

void SetCurrentFrame(FaultGuardFrame* frame) noexcept { ::TlsSetValue(GuardSlot(), frame); }

bool IsProcessorFault(DWORD code) noexcept {
  switch (code) {
    case EXCEPTION_ACCESS_VIOLATION:
    case EXCEPTION_ARRAY_BOUNDS_EXCEEDED:
    case EXCEPTION_DATATYPE_MISALIGNMENT:
    case EXCEPTION_FLT_DENORMAL_OPERAND:
    case EXCEPTION_FLT_DIVIDE_BY_ZERO:
    case EXCEPTION_FLT_INEXACT_RESULT:
    case EXCEPTION_FLT_INVALID_OPERATION:
    case EXCEPTION_FLT_OVERFLOW:
    case EXCEPTION_FLT_STACK_CHECK:
    case EXCEPTION_FLT_UNDERFLOW:
    case EXCEPTION_ILLEGAL_INSTRUCTION:
    case EXCEPTION_IN_PAGE_ERROR:
    case EXCEPTION_INT_DIVIDE_BY_ZERO:
    case EXCEPTION_INT_OVERFLOW:
    case EXCEPTION_PRIV_INSTRUCTION:
      return true;
    default:  // C++ throws, breakpoints, debugger output, stack overflow: not ours
      return false;
  }
}

// Where a faulting thread continues: still below the frames the fault leaves, so their
// registered actions see intact objects.
[[noreturn]] __attribute__((noinline)) void LandAfterFault() noexcept {
  FaultGuardFrame* frame = CurrentFrame();
  frame->RunUndo();
  __builtin_longjmp(frame->jump, 1);
}

LONG CALLBACK OnGuardedFault(EXCEPTION_POINTERS* info) {
  if (!IsProcessorFault(info->ExceptionRecord->ExceptionCode) || !CurrentFrame()) return EXCEPTION_CONTINUE_SEARCH;
  // Continue in LandAfterFault on a fresh, aligned stack top below the faulting frame, as if
  // called: the return address slot makes the alignment that a function entry expects.
  CONTEXT* context = info->ContextRecord;
  constexpr ULONG_PTR kSpare = 512;
#if defined(_WIN64)
  context->Rsp = ((context->Rsp - kSpare) & ~ULONG_PTR{15}) - sizeof(void*);
  context->Rip = reinterpret_cast<ULONG_PTR>(&LandAfterFault);
#else
  context->Esp = ((context->Esp - kSpare) & ~ULONG_PTR{15}) - sizeof(void*);
  context->Eip = reinterpret_cast<ULONG_PTR>(&LandAfterFault);
#endif
  return EXCEPTION_CONTINUE_EXECUTION;
}

void InstallFaultHandlerOnce() noexcept {
  static const PVOID handler = ::AddVectoredExceptionHandler(1, &OnGuardedFault);
  (void)handler;
}

// Kept apart from the function that sets the jump target, so no exception-handling state
// of its own lives in that function's frame.
__attribute__((noinline)) HRESULT RunCatchingExceptions(HRESULT (*operation)(void*), void* context) noexcept {
  try {
    return operation(context);
  } catch (...) {
    ::OutputDebugStringW(L"Guarded operation ended by an exception\n");
    return E_FAIL;
  }
}

}  // namespace

FaultUndo::FaultUndo(Action action, void* context) noexcept
    : action_(action), context_(context), frame_(CurrentFrame()), outer_(nullptr) {
  if (frame_) {
    outer_ = frame_->undo;
    frame_->undo = this;
  }
}

FaultUndo::~FaultUndo() {
  if (frame_) frame_->undo = outer_;
}

HRESULT RunFaultGuarded(HRESULT (*operation)(void* context), void* context) noexcept {
  if (GuardSlot() == TLS_OUT_OF_INDEXES) return RunCatchingExceptions(operation, context);
  InstallFaultHandlerOnce();
  FaultGuardFrame frame{};
  frame.outer = CurrentFrame();
  if (__builtin_setjmp(frame.jump)) {
    SetCurrentFrame(frame.outer);
    ::OutputDebugStringW(L"Guarded operation ended by a processor fault\n");
    return E_FAIL;
  }
  SetCurrentFrame(&frame);
  const HRESULT result = RunCatchingExceptions(operation, context);
  SetCurrentFrame(frame.outer);
  return result;
}

CCriticalSection& FaultSafeLock::Entered(CCriticalSection& lock) noexcept {
  lock.Lock();
  return lock;
}

FaultSafeLock::FaultSafeLock(CCriticalSection& lock) noexcept
    : lock_(Entered(lock)), undo_([](void* held) noexcept { static_cast<CCriticalSection*>(held)->Unlock(); }, &lock) {}

}  // namespace ludorax
