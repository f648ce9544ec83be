#include "component/VelRegistry.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <optional>
#include <cwchar>
#include <new>
#include <string>

#include "component/ComponentFactory.h"
#include "component/PluginString.h"
#include "component/RegistryPath.h"
#include "component/UtilityConstants.h"
#include "component/VelStringListImpl.h"

namespace ludorax {

namespace {

using RegDeleteKeyExFunction = LSTATUS(WINAPI*)(HKEY, const wchar_t*, REGSAM, DWORD);

// Looked up once for the process; missing before XP x64 and Vista.
std::atomic<bool> deleteKeyExResolved{false};
std::atomic<RegDeleteKeyExFunction> deleteKeyEx{nullptr};

RegDeleteKeyExFunction RegDeleteKeyExOnce() noexcept {
  if (!deleteKeyExResolved.load()) {
    HMODULE advapi32 = ::GetModuleHandleW(kAdvapi32Module);
    deleteKeyEx.store(advapi32 ? reinterpret_cast<RegDeleteKeyExFunction>(reinterpret_cast<void*>(
                                     ::GetProcAddress(advapi32, "RegDeleteKeyExW")))
                               : nullptr);
    deleteKeyExResolved.store(true);
  }
  return deleteKeyEx.load();
}

}  // namespace

CVelRegistry::CVelRegistry() noexcept { CreateComponentAs(kClassWinVersion, &winVersion_); }

HRESULT STDMETHODCALLTYPE CVelRegistry::Create(IVelPlugin** out) noexcept {
  return StoreNewComponent(new (std::nothrow) CVelRegistry(), out);
}

REGSAM CVelRegistry::ViewAccess(uint32_t view64) noexcept {
  if (winVersion_ && winVersion_->IsWin2000()) return 0;
  return view64 ? KEY_WOW64_64KEY : KEY_WOW64_32KEY;
}

bool CVelRegistry::OpenKey(const RegistryPath& path, const std::wstring& key, REGSAM access, uint32_t view64,
                           UniqueRegKey* opened) noexcept {
  return ::RegOpenKeyExW(path.root, key.c_str(), 0, access | ViewAccess(view64), opened->Put()) == ERROR_SUCCESS;
}

BOOL STDMETHODCALLTYPE CVelRegistry::Enum(const wchar_t* path, uint32_t view64, IVelStringList** names) noexcept {
  if (names) *names = nullptr;
  if (!path || !names) return FALSE;
  try {
    const std::optional<RegistryPath> parts = ParseRegistryPath(path);
    if (!parts) return FALSE;
    const bool subkeys = parts->valueName.empty();
    std::wstring key = parts->key;
    if (!subkeys) key = key.empty() ? parts->valueName : key + L"\\" + parts->valueName;
    UniqueRegKey opened;
    if (!OpenKey(*parts, key, subkeys ? KEY_ENUMERATE_SUB_KEYS : KEY_QUERY_VALUE, view64, &opened)) return FALSE;

    VelPtr<IVelPlugin> made;
    if (FAILED(CVelStringListImpl::Create(made.Put()))) return TRUE;  // opened, but no list to give
    auto* list = static_cast<IVelStringList*>(made.Get());
    std::wstring name(kRegistryNameChars, L'\0');
    for (DWORD index = 0;; ++index) {
      DWORD chars = kRegistryNameChars;
      const LSTATUS status = subkeys ? ::RegEnumKeyExW(opened.Get(), index, name.data(), &chars, nullptr, nullptr,
                                                       nullptr, nullptr)
                                     : ::RegEnumValueW(opened.Get(), index, name.data(), &chars, nullptr, nullptr,
                                                       nullptr, nullptr);
      if (status != ERROR_SUCCESS) break;
      list->AddString(std::wstring(name.data(), std::min<DWORD>(chars, kRegistryNameChars)).c_str());
    }
    *names = list;
    made.Detach();
    return TRUE;
  } catch (...) {
    return FALSE;
  }
}

bool CVelRegistry::QueryValue(const wchar_t* path, uint32_t view64, DWORD* type, std::vector<BYTE>* data) noexcept {
  if (!path) return false;
  try {
    const std::optional<RegistryPath> parts = ParseRegistryPath(path);
    if (!parts) return false;
    UniqueRegKey opened;
    if (!OpenKey(*parts, parts->key, KEY_QUERY_VALUE, view64, &opened)) return false;
    // Two bytes of room beyond the value's own: a text that fills the buffer without a
    // zero still fits with the zero the system may add.
    data->assign(kRegistryValueBytes + sizeof(wchar_t), 0);
    DWORD size = static_cast<DWORD>(data->size());
    if (::RegQueryValueExW(opened.Get(), parts->valueName.c_str(), nullptr, type, data->data(), &size) !=
        ERROR_SUCCESS) {
      return false;
    }
    data->resize(std::min<size_t>(size, data->size()));
    return true;
  } catch (...) {
    return false;
  }
}

BOOL STDMETHODCALLTYPE CVelRegistry::GetString(const wchar_t* path, uint32_t view64, IVelString** text) noexcept {
  if (!text) return FALSE;
  DWORD type = REG_NONE;
  std::vector<BYTE> data;
  if (!QueryValue(path, view64, &type, &data) || (type != REG_SZ && type != REG_EXPAND_SZ)) return FALSE;
  // The stored text need not end with a zero: it ends at its first zero or with its data.
  const auto* chars = reinterpret_cast<const wchar_t*>(data.data());
  const size_t length = ::wcsnlen(chars, data.size() / sizeof(wchar_t));
  return SUCCEEDED(MakePluginString(chars, static_cast<int>(length), text)) ? TRUE : FALSE;
}

BOOL STDMETHODCALLTYPE CVelRegistry::GetDWORD(const wchar_t* path, uint32_t view64, uint32_t* value) noexcept {
  if (!value) return FALSE;
  DWORD type = REG_NONE;
  std::vector<BYTE> data;
  if (!QueryValue(path, view64, &type, &data) || type != REG_DWORD || data.size() < sizeof(uint32_t)) return FALSE;
  std::memcpy(value, data.data(), sizeof(uint32_t));
  return TRUE;
}

bool CVelRegistry::SetValue(const wchar_t* path, uint32_t view64, DWORD type, const BYTE* data, DWORD size) noexcept {
  if (!path) return false;
  try {
    const std::optional<RegistryPath> parts = ParseRegistryPath(path);
    if (!parts) return false;
    UniqueRegKey created;
    if (::RegCreateKeyExW(parts->root, parts->key.c_str(), 0, nullptr, 0, KEY_WRITE | ViewAccess(view64), nullptr,
                          created.Put(), nullptr) != ERROR_SUCCESS) {
      return false;
    }
    return ::RegSetValueExW(created.Get(), parts->valueName.c_str(), 0, type, data, size) == ERROR_SUCCESS;
  } catch (...) {
    return false;
  }
}

BOOL STDMETHODCALLTYPE CVelRegistry::SetString(const wchar_t* path, uint32_t view64, const wchar_t* text,
                                               uint32_t expandable) noexcept {
  if (!text) return FALSE;
  const size_t length = std::wcslen(text);
  if (length >= (MAXDWORD / sizeof(wchar_t)) - 1) return FALSE;
  const auto bytes = static_cast<DWORD>((length + 1) * sizeof(wchar_t));  // with the terminating zero
  return SetValue(path, view64, expandable ? REG_EXPAND_SZ : REG_SZ, reinterpret_cast<const BYTE*>(text), bytes);
}

BOOL STDMETHODCALLTYPE CVelRegistry::SetDWORD(const wchar_t* path, uint32_t view64, uint32_t value) noexcept {
  const DWORD data = value;
  return SetValue(path, view64, REG_DWORD, reinterpret_cast<const BYTE*>(&data), sizeof data);
}

BOOL STDMETHODCALLTYPE CVelRegistry::DeleteValue(const wchar_t* path, uint32_t view64) noexcept {
  if (!path) return FALSE;
  try {
    const std::optional<RegistryPath> parts = ParseRegistryPath(path);
    if (!parts) return FALSE;
    UniqueRegKey opened;
    if (!OpenKey(*parts, parts->key, KEY_SET_VALUE, view64, &opened)) return FALSE;
    return ::RegDeleteValueW(opened.Get(), parts->valueName.c_str()) == ERROR_SUCCESS;
  } catch (...) {
    return FALSE;
  }
}

BOOL STDMETHODCALLTYPE CVelRegistry::DeleteKey(const wchar_t* path, uint32_t view64) noexcept {
  if (!path) return FALSE;
  try {
    const std::optional<RegistryPath> parts = ParseRegistryPath(path);
    if (!parts) return FALSE;
    // Every process deletes in the view it names: a 64-bit process, too, must reach a key
    // that lives only in the 32-bit view.
    if (RegDeleteKeyExFunction deleteInView = RegDeleteKeyExOnce()) {
      return deleteInView(parts->root, parts->key.c_str(), ViewAccess(view64), 0) == ERROR_SUCCESS;
    }
    return ::RegDeleteKeyW(parts->root, parts->key.c_str()) == ERROR_SUCCESS;
  } catch (...) {
    return FALSE;
  }
}

}  // namespace ludorax
