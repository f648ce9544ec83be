// CVelFile: version resources of files and the targets of shortcuts.
#pragma once

#include "component/ComponentConstants.h"
#include "component/IVelFile.h"
#include "component/VelPluginImpl.h"

namespace ludorax {

class CVelFile final : public VelPluginImpl<IVelFile, kClassVelFile> {
 public:
  static HRESULT STDMETHODCALLTYPE Create(IVelPlugin** out) noexcept;

  BOOL STDMETHODCALLTYPE GetVersion(const wchar_t* path, uint32_t* high, uint32_t* low, IVelString** text,
                                    uint32_t fileVersion) noexcept override;
  BOOL STDMETHODCALLTYPE GetDescriptionAndCompany(const wchar_t* path, IVelString** description,
                                                  IVelString** company) noexcept override;
  BOOL STDMETHODCALLTYPE GetShortcutTarget(const wchar_t* linkPath, IVelString** target) noexcept override;
  int STDMETHODCALLTYPE GetShortcutTargetEx(const wchar_t* linkPath, IVelString** target, IVelString** productCode,
                                            IVelString** featureId, IVelString** componentCode,
                                            uint32_t installerShortcut) noexcept override;

 private:
  CVelFile() noexcept;
  ~CVelFile() override = default;

  // The installer service, for advertised shortcuts; none when the system lacks it.
  UniqueModule msi_;
};

}  // namespace ludorax
