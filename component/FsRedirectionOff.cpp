#include "component/FsRedirectionOff.h"

namespace ludorax {

FsRedirectionOff::FsRedirectionOff(IWOW64* wow64) noexcept {
  if (!wow64 || !wow64->IsWow64()) return;
  ok_ = wow64->DisableFsRedirection(&oldValue_) != FALSE;
  if (ok_) wow64_ = wow64;
}

bool FsRedirectionOff::Restore() noexcept {
  if (!wow64_) return true;
  IWOW64* wow64 = wow64_;
  wow64_ = nullptr;
  return wow64->RevertFsRedirection(oldValue_) != FALSE;
}

}  // namespace ludorax
