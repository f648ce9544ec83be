// CVelAppInfo: the program, configuration and data folders and the library's file names.
#pragma once

#include <set>
#include <string>

#include "component/ComponentConstants.h"
#include "component/IVelAppInfo.h"
#include "component/VelPluginImpl.h"

namespace ludorax {

// Initialised once on the UI thread before other threads use it; read-only afterwards,
// so it needs no lock.
class CVelAppInfo final : public VelPluginImpl<IVelAppInfo, kClassVelAppInfo> {
 public:
  static HRESULT STDMETHODCALLTYPE Create(IVelPlugin** out) noexcept;

  HRESULT STDMETHODCALLTYPE Init(const wchar_t* productFolder, const wchar_t* downloadSubFolder) noexcept override;
  HRESULT STDMETHODCALLTYPE GetExeDir(IVelString** out) noexcept override;
  HRESULT STDMETHODCALLTYPE GetConfigFileName(IVelString** out) noexcept override;
  HRESULT STDMETHODCALLTYPE GetConfigDir(IVelString** out) noexcept override;
  HRESULT STDMETHODCALLTYPE GetDataDir(IVelString** out) noexcept override;
  HRESULT STDMETHODCALLTYPE GetCacheDbName(IVelString** out) noexcept override;
  HRESULT STDMETHODCALLTYPE GetDownloadSubDir(IVelString** out) noexcept override;
  HRESULT STDMETHODCALLTYPE AddPointer(void* pointer) noexcept override;
  HRESULT STDMETHODCALLTYPE RemovePointer(void* pointer) noexcept override;

 private:
  HRESULT Give(const wchar_t* text, IVelString** out) const noexcept;

  bool initialised_ = false;
  std::wstring exeDir_;
  std::wstring configDir_;
  std::wstring dataDir_;
  std::wstring downloadSubDir_;
  std::set<void*> pointers_;  // kept for callers; nothing reads it
};

}  // namespace ludorax
