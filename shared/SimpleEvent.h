// Waitable kernel objects owned for their lifetime: the base that waits, and the
// unnamed auto-reset event that wakes a worker.
#pragma once

#include <windows.h>

#include "shared/Holders.h"

namespace ludorax {

class CSimpleSyncObject {
 public:
  CSimpleSyncObject(const CSimpleSyncObject&) = delete;
  CSimpleSyncObject& operator=(const CSimpleSyncObject&) = delete;

  // True when the object was signalled (or, for a mutex, abandoned) within the time.
  bool Wait(DWORD milliseconds) const noexcept {
    DWORD result = ::WaitForSingleObject(handle_.Get(), milliseconds);
    return result == WAIT_OBJECT_0 || result == WAIT_ABANDONED;
  }
  HANDLE Handle() const noexcept { return handle_.Get(); }
  bool Valid() const noexcept { return handle_.Valid(); }

 protected:
  explicit CSimpleSyncObject(HANDLE handle) noexcept : handle_(handle) {}
  ~CSimpleSyncObject() = default;

 private:
  UniqueHandle handle_;
};

// Unnamed, auto-reset, initially not signalled: one Set wakes one waiter once.
class CSimpleEvent : public CSimpleSyncObject {
 public:
  CSimpleEvent() noexcept : CSimpleSyncObject(::CreateEventW(nullptr, FALSE, FALSE, nullptr)) {}
  bool Set() noexcept { return ::SetEvent(Handle()) != FALSE; }
};

}  // namespace ludorax
