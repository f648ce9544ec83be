// A guard that turns a C++ exception or a processor fault inside an operation into E_FAIL,
// leaving the process usable.
//
// g++ has no __try, and catch (...) sees C++ exceptions only. Processor faults are caught
// by a vectored exception handler that acts only for a thread inside a guard: it points the
// faulting thread at a small landing function, which jumps back to the guard with
// __builtin_longjmp. That jump skips the destructors of every frame it leaves, so whatever
// those frames hold that must not outlive the operation (a lock, an open SQLite statement)
// registers a FaultUndo; the landing function runs them, innermost first, while the skipped
// frames are still intact on the stack, and only then jumps.
#pragma once

#include <windows.h>

#include "shared/CriticalSection.h"

namespace ludorax {

// An action to run if a fault skips the frame this object lives in. Registered with the
// calling thread's innermost guard; without a guard it does nothing. Destroyed in the
// reverse order of construction, as locals are.
class FaultUndo {
 public:
  using Action = void (*)(void* context) noexcept;
  FaultUndo(Action action, void* context) noexcept;
  ~FaultUndo();
  FaultUndo(const FaultUndo&) = delete;
  FaultUndo& operator=(const FaultUndo&) = delete;

 private:
  friend struct FaultGuardFrame;
  Action action_;
  void* context_;
  struct FaultGuardFrame* frame_;
  FaultUndo* outer_;
};

// Runs operation(context) inside a guard: its result, or E_FAIL after a C++ exception or a
// processor fault. Guards nest.
HRESULT RunFaultGuarded(HRESULT (*operation)(void* context), void* context) noexcept;

template <typename Operation>
HRESULT RunFaultGuarded(Operation&& operation) noexcept {
  return RunFaultGuarded([](void* context) { return (*static_cast<Operation*>(context))(); },
                         static_cast<void*>(&operation));
}

// Holds a critical section for its scope, also when a fault skips the scope.
class FaultSafeLock {
 public:
  explicit FaultSafeLock(CCriticalSection& lock) noexcept;
  ~FaultSafeLock() { lock_.Unlock(); }
  FaultSafeLock(const FaultSafeLock&) = delete;
  FaultSafeLock& operator=(const FaultSafeLock&) = delete;

 private:
  static CCriticalSection& Entered(CCriticalSection& lock) noexcept;
  CCriticalSection& lock_;
  FaultUndo undo_;  // registered only once the lock is held
};

}  // namespace ludorax
