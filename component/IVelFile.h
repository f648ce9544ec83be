// The file-information component (class kClassVelFile): version resources and shortcut targets.
#pragma once

#include "component/IVelString.h"

namespace ludorax {

// GetShortcutTargetEx answers.
enum ShortcutTargetResult : int {
  kShortcutResolvedByShell = 0,
  kShortcutResolvedByInstaller = 1,
  kShortcutNotResolved = 2,
};

struct IVelFile : IVelPlugin {
  // The file version (fileVersion non-zero) or the product version of the file's version
  // resource: high = major << 16 | minor, low = build << 16 | revision, text "a.b.c.d".
  // Each out is written only when given.
  virtual BOOL STDMETHODCALLTYPE GetVersion(const wchar_t* path, uint32_t* high, uint32_t* low, IVelString** text,
                                            uint32_t fileVersion) noexcept = 0;
  // The texts of the first translation of the version resource, each when present. TRUE
  // once the resource has a translation, whether or not the texts exist.
  virtual BOOL STDMETHODCALLTYPE GetDescriptionAndCompany(const wchar_t* path, IVelString** description,
                                                          IVelString** company) noexcept = 0;
  // The target path of a shell link. COM must be initialised on the calling thread.
  virtual BOOL STDMETHODCALLTYPE GetShortcutTarget(const wchar_t* linkPath, IVelString** target) noexcept = 0;
  // installerShortcut zero: as GetShortcutTarget. Non-zero: the installer service's
  // product, feature and component of an advertised shortcut, with the link's own path as
  // the target. A ShortcutTargetResult.
  virtual int STDMETHODCALLTYPE GetShortcutTargetEx(const wchar_t* linkPath, IVelString** target,
                                                    IVelString** productCode, IVelString** featureId,
                                                    IVelString** componentCode, uint32_t installerShortcut) noexcept = 0;

 protected:
  ~IVelFile() = default;
};

}  // namespace ludorax
