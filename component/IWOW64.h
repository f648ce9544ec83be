// The WOW64 component (class kClassVelWOW64). Its answers are the process's: every object
// gives the same ones.
#pragma once

#include "component/IVelPlugin.h"

namespace ludorax {

struct IWOW64 : IVelPlugin {
  // TRUE for a 32-bit process on 64-bit Windows.
  virtual BOOL STDMETHODCALLTYPE IsWow64() noexcept = 0;
  // Wow64DisableWow64FsRedirection and Wow64RevertWow64FsRedirection for the calling
  // thread; FALSE outside WOW64 and for a NULL out pointer.
  virtual BOOL STDMETHODCALLTYPE DisableFsRedirection(void** oldValue) noexcept = 0;
  virtual BOOL STDMETHODCALLTYPE RevertFsRedirection(void* oldValue) noexcept = 0;

 protected:
  ~IWOW64() = default;
};

}  // namespace ludorax
