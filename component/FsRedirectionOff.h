// WOW64 file-system redirection switched off for a scope, so that a 32-bit process sees
// the real system folders. Outside WOW64 there is nothing to switch, and nothing is tried.
#pragma once

#include "component/IWOW64.h"

namespace ludorax {

class FsRedirectionOff {
 public:
  explicit FsRedirectionOff(IWOW64* wow64) noexcept;
  ~FsRedirectionOff() { Restore(); }
  FsRedirectionOff(const FsRedirectionOff&) = delete;
  FsRedirectionOff& operator=(const FsRedirectionOff&) = delete;

  // False when the process is under WOW64 and redirection could not be switched off.
  bool Ok() const noexcept { return ok_; }
  // Switches redirection back now; false when that failed.
  bool Restore() noexcept;

 private:
  IWOW64* wow64_ = nullptr;  // set while redirection is off
  void* oldValue_ = nullptr;
  bool ok_ = true;
};

}  // namespace ludorax
