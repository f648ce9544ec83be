#include "component/VelAppInfo.h"

#include <shlobj.h>

#include <new>

#include "component/PluginString.h"
#include "shared/SystemHelpers.h"

namespace ludorax {

namespace {

// The user's roaming application-data folder, made when missing; empty when unknown.
std::wstring AppDataFolder() {
  std::wstring folder = GetSpecialFolderPath(CSIDL_APPDATA);
  if (!folder.empty()) ::CreateDirectoryW(folder.c_str(), nullptr);
  return folder;
}

}  // namespace

HRESULT STDMETHODCALLTYPE CVelAppInfo::Create(IVelPlugin** out) noexcept {
  return StoreNewComponent(new (std::nothrow) CVelAppInfo(), out);
}

HRESULT STDMETHODCALLTYPE CVelAppInfo::Init(const wchar_t* productFolder, const wchar_t* downloadSubFolder) noexcept {
  if (initialised_ || !productFolder) return S_OK;
  try {
    exeDir_ = ::ludorax::GetExeDir();  // the shared helper, not the getter of this class
    const std::wstring appData = AppDataFolder();
    configDir_ = appData.empty() ? std::wstring() : appData + L"\\" + productFolder;
    dataDir_ = configDir_;
    if (downloadSubFolder) downloadSubDir_ = downloadSubFolder;
    initialised_ = true;
  } catch (...) {
    OutputDebugStringW(L"CVelAppInfo::Init: out of memory\n");
  }
  return S_OK;
}

HRESULT CVelAppInfo::Give(const wchar_t* text, IVelString** out) const noexcept {
  if (!out) return E_INVALIDARG;
  if (!initialised_) return S_FALSE;
  return MakePluginString(text, out);
}

HRESULT STDMETHODCALLTYPE CVelAppInfo::GetExeDir(IVelString** out) noexcept { return Give(exeDir_.c_str(), out); }

HRESULT STDMETHODCALLTYPE CVelAppInfo::GetConfigFileName(IVelString** out) noexcept { return Give(kVelIniFileName, out); }

HRESULT STDMETHODCALLTYPE CVelAppInfo::GetConfigDir(IVelString** out) noexcept { return Give(configDir_.c_str(), out); }

HRESULT STDMETHODCALLTYPE CVelAppInfo::GetDataDir(IVelString** out) noexcept { return Give(dataDir_.c_str(), out); }

HRESULT STDMETHODCALLTYPE CVelAppInfo::GetCacheDbName(IVelString** out) noexcept { return Give(kCacheDbName, out); }

HRESULT STDMETHODCALLTYPE CVelAppInfo::GetDownloadSubDir(IVelString** out) noexcept {
  return Give(downloadSubDir_.c_str(), out);
}

HRESULT STDMETHODCALLTYPE CVelAppInfo::AddPointer(void* pointer) noexcept {
  try {
    pointers_.insert(pointer);
    return S_OK;
  } catch (...) {
    return E_OUTOFMEMORY;
  }
}

HRESULT STDMETHODCALLTYPE CVelAppInfo::RemovePointer(void* pointer) noexcept {
  pointers_.erase(pointer);
  return S_OK;
}

}  // namespace ludorax
