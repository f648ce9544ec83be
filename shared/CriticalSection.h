// The lock classes that the request manager and other units share: a critical section
// behind a small lock interface, and a scope lock over that interface.
#pragma once

#include <windows.h>

namespace ludorax {

class ILocker {
 public:
  virtual void Lock() = 0;
  virtual void Unlock() = 0;
  virtual ~ILocker() = default;
};

// Recursive, like every Win32 critical section.
class CCriticalSection : public ILocker {
 public:
  CCriticalSection() noexcept { ::InitializeCriticalSection(&section_); }
  ~CCriticalSection() override { ::DeleteCriticalSection(&section_); }
  CCriticalSection(const CCriticalSection&) = delete;
  CCriticalSection& operator=(const CCriticalSection&) = delete;

  void Lock() override { ::EnterCriticalSection(&section_); }
  void Unlock() override { ::LeaveCriticalSection(&section_); }

 private:
  CRITICAL_SECTION section_;
};

// Holds the lock for the scope it lives in.
class CAutoLocker {
 public:
  explicit CAutoLocker(ILocker& locker) : locker_(locker) { locker_.Lock(); }
  ~CAutoLocker() { locker_.Unlock(); }
  CAutoLocker(const CAutoLocker&) = delete;
  CAutoLocker& operator=(const CAutoLocker&) = delete;

 private:
  ILocker& locker_;
};

}  // namespace ludorax
