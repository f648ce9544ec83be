#include "shared/SimpleThread.h"

#include <process.h>

#include "shared/DebugTrace.h"

namespace ludorax {

namespace {

unsigned __stdcall ThreadStart(void* context) {
  std::unique_ptr<ISimpleBind> bind(static_cast<ISimpleBind*>(context));
  try {
    bind->Run();
  } catch (...) {
    // Nothing may leave a thread start; the binding's own work reports its failures.
    TraceDebug(L"CSimpleThread: the thread's work ended with an exception\n");
  }
  return 0;
}

}  // namespace

bool CSimpleThread::Start(std::unique_ptr<ISimpleBind> bind) {
  if (!bind || thread_.Valid()) return false;
  unsigned id = 0;
  uintptr_t handle = ::_beginthreadex(nullptr, 0, ThreadStart, bind.get(), 0, &id);
  if (handle == 0) return false;
  bind.release();  // the thread deletes it
  thread_.Reset(reinterpret_cast<HANDLE>(handle));
  threadId_ = id;
  return true;
}

void CSimpleThread::Join() {
  if (!thread_.Valid()) return;
  if (threadId_ != ::GetCurrentThreadId()) {
    HANDLE handle = thread_.Get();
    for (;;) {
      DWORD result = ::MsgWaitForMultipleObjectsEx(1, &handle, INFINITE, QS_SENDMESSAGE, 0);
      if (result != WAIT_OBJECT_0 + 1) break;  // ended, or the wait itself failed
      MSG msg;
      // Peeking dispatches the messages that other threads sent to this one.
      ::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
  }
  thread_.Reset();
  threadId_ = 0;
}

}  // namespace ludorax
