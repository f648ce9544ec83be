// Where the application keeps its files (class kClassVelAppInfo).
#pragma once

#include "component/IVelString.h"

namespace ludorax {

// Getters give a new string and S_OK, or S_FALSE with *out untouched before Init.
struct IVelAppInfo : IVelPlugin {
  // The first call with a product folder takes effect; later calls change nothing. Always S_OK.
  virtual HRESULT STDMETHODCALLTYPE Init(const wchar_t* productFolder, const wchar_t* downloadSubFolder) noexcept = 0;
  // The program's folder with a trailing backslash.
  virtual HRESULT STDMETHODCALLTYPE GetExeDir(IVelString** out) noexcept = 0;
  virtual HRESULT STDMETHODCALLTYPE GetConfigFileName(IVelString** out) noexcept = 0;
  // The per-user application-data folder joined with the product folder, no trailing backslash.
  virtual HRESULT STDMETHODCALLTYPE GetConfigDir(IVelString** out) noexcept = 0;
  virtual HRESULT STDMETHODCALLTYPE GetDataDir(IVelString** out) noexcept = 0;
  virtual HRESULT STDMETHODCALLTYPE GetCacheDbName(IVelString** out) noexcept = 0;
  virtual HRESULT STDMETHODCALLTYPE GetDownloadSubDir(IVelString** out) noexcept = 0;
  virtual HRESULT STDMETHODCALLTYPE AddPointer(void* pointer) noexcept = 0;
  virtual HRESULT STDMETHODCALLTYPE RemovePointer(void* pointer) noexcept = 0;

 protected:
  ~IVelAppInfo() = default;
};

}  // namespace ludorax
