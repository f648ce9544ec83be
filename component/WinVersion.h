// CWinVersion: the Windows version, captured when the component is made, and its name.
#pragma once

#include "component/ComponentConstants.h"
#include "component/IWinVersion.h"
#include "component/OsName.h"
#include "component/VelPluginImpl.h"

namespace ludorax {

class CWinVersion final : public VelPluginImpl<IWinVersion, kClassWinVersion> {
 public:
  static HRESULT STDMETHODCALLTYPE Create(IVelPlugin** out) noexcept;

  BOOL STDMETHODCALLTYPE IsWin2000() noexcept override;
  BOOL STDMETHODCALLTYPE IsWinXP() noexcept override;
  BOOL STDMETHODCALLTYPE IsVistaOrLater() noexcept override;
  int STDMETHODCALLTYPE GetOsName(uint32_t flags, IVelString** name) noexcept override;

 private:
  CWinVersion() noexcept;
  ~CWinVersion() override = default;

  OSVERSIONINFOW version_{};
};

// What the running system reports for naming it; false when the version query fails.
bool QueryOsFacts(OsFacts* facts) noexcept;

}  // namespace ludorax
