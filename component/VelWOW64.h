// CVelWOW64: whether the process runs under WOW64, and the file-system redirection switch.
// The answers and the resolved functions are the process's, kept for its whole life.
#pragma once

#include "component/ComponentConstants.h"
#include "component/IWOW64.h"
#include "component/VelPluginImpl.h"

namespace ludorax {

class CVelWOW64 final : public VelPluginImpl<IWOW64, kClassVelWOW64> {
 public:
  static HRESULT STDMETHODCALLTYPE Create(IVelPlugin** out) noexcept;

  BOOL STDMETHODCALLTYPE IsWow64() noexcept override;
  BOOL STDMETHODCALLTYPE DisableFsRedirection(void** oldValue) noexcept override;
  BOOL STDMETHODCALLTYPE RevertFsRedirection(void* oldValue) noexcept override;

 private:
  CVelWOW64() = default;
  ~CVelWOW64() override = default;
};

}  // namespace ludorax
