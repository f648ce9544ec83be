#include "component/VelIni.h"

#include <cwchar>
#include <new>

#include "component/ComponentFactory.h"
#include "component/IVelAppInfo.h"
#include "component/IniFile.h"
#include "component/PluginString.h"

namespace ludorax {

namespace {

// "%s\\%s" of the application's configuration folder and file name; empty before the
// application info is initialised.
std::wstring SettingsFilePath() {
  VelPtr<IVelAppInfo> info;
  if (FAILED(CreateComponentAs(kClassVelAppInfo, &info))) return {};
  VelPtr<IVelString> folder;
  VelPtr<IVelString> name;
  if (info->GetConfigDir(folder.Put()) != S_OK || info->GetConfigFileName(name.Put()) != S_OK) return {};
  if (folder->IsEmpty()) return {};  // never a file at the root of the current drive
  return std::wstring(folder->GetString()) + L"\\" + name->GetString();
}

// Leading decimal digits; none gives 0, too many saturate.
uint32_t LeadingNumber(const wchar_t* text) noexcept {
  uint64_t value = 0;
  for (; *text >= L'0' && *text <= L'9'; ++text) {
    value = value * 10 + static_cast<uint64_t>(*text - L'0');
    if (value > UINT32_MAX) return UINT32_MAX;
  }
  return static_cast<uint32_t>(value);
}

}  // namespace

CVelIni::CVelIni(std::wstring iniPath) : iniPath_(std::move(iniPath)) {}

CVelIni::~CVelIni() {
  WriteThrough();
}

HRESULT STDMETHODCALLTYPE CVelIni::Create(IVelPlugin** out) noexcept {
  try {
    return CreateWithNames(SettingsFilePath().c_str(), kIniMappingName, kIniMutexName, out);
  } catch (...) {
    return E_OUTOFMEMORY;
  }
}

HRESULT CVelIni::CreateWithNames(const wchar_t* iniPath, const wchar_t* mappingName, const wchar_t* mutexName,
                                 IVelPlugin** out) noexcept {
  if (!iniPath || !mappingName || !mutexName || !out) return E_INVALIDARG;
  try {
    VelPtr<CVelIni> ini = VelPtr<CVelIni>::Attach(new CVelIni(iniPath));
    const std::wstring& path = ini->iniPath_;
    if (!ini->table_.Open(mappingName, mutexName, [&path] { return ReadIniFileEntries(path); })) {
      OutputDebugStringW(L"CVelIni: the shared settings table is not available\n");
    }
    *out = ini.Detach();
    return S_OK;
  } catch (...) {
    return E_OUTOFMEMORY;
  }
}

bool CVelIni::WriteThrough() noexcept {
  try {
    return table_.WriteDirty([this](const std::vector<IniEntry>& dirty) { return WriteIniFileEntries(iniPath_, dirty); });
  } catch (...) {
    return false;
  }
}

BOOL STDMETHODCALLTYPE CVelIni::GetDWORD(const wchar_t* key, uint32_t* out) noexcept {
  if (!out) return FALSE;
  try {
    CAutoLocker lock(objectLock_);
    std::wstring value;
    if (!table_.Find(key, &value) || value.empty()) return FALSE;
    *out = LeadingNumber(value.c_str());
    return TRUE;
  } catch (...) {
    return FALSE;
  }
}

BOOL STDMETHODCALLTYPE CVelIni::SetDWORD(const wchar_t* key, uint32_t value) noexcept {
  wchar_t text[16];
  swprintf(text, 16, L"%u", value);
  return SetString(key, text, FALSE);
}

BOOL STDMETHODCALLTYPE CVelIni::GetString(const wchar_t* key, IVelString** out) noexcept {
  if (!out) return FALSE;
  try {
    CAutoLocker lock(objectLock_);
    std::wstring value;
    if (!table_.Find(key, &value)) return FALSE;
    return SUCCEEDED(MakePluginString(value.c_str(), static_cast<int>(value.size()), out));
  } catch (...) {
    return FALSE;
  }
}

BOOL STDMETHODCALLTYPE CVelIni::SetString(const wchar_t* key, const wchar_t* value, BOOL silent) noexcept {
  try {
    CAutoLocker lock(objectLock_);
    const IniSharedTable::SetResult result = table_.Set(key, value);
    if (result == IniSharedTable::SetResult::kFailed) return FALSE;
    if (!silent && result != IniSharedTable::SetResult::kUnchanged) watchers_.Notify(key);
    return WriteThrough();
  } catch (...) {
    return FALSE;
  }
}

BOOL STDMETHODCALLTYPE CVelIni::Flush() noexcept { return TRUE; }

BOOL STDMETHODCALLTYPE CVelIni::Watch(const wchar_t* key, VelIniWatchCallback callback, void* context,
                                      uint32_t* cookie) noexcept {
  try {
    return watchers_.Add(key, callback, context, cookie);
  } catch (...) {
    return FALSE;
  }
}

BOOL STDMETHODCALLTYPE CVelIni::Unwatch(uint32_t cookie) noexcept {
  try {
    return watchers_.Remove(cookie);
  } catch (...) {
    return FALSE;
  }
}

}  // namespace ludorax
