#include "accounts/ComServerFile.h"

#include <objbase.h>

#include <memory>
#include <optional>

#include "accounts/PluginRepairConstants.h"
#include "shared/CheckedFormat.h"
#include "shared/Elevation.h"
#include "shared/Holders.h"
#include "shared/SystemHelpers.h"
#include "shared/TextHelpers.h"

namespace ludorax {

namespace {

// The default value of the key, at most kComServerPathMaxBytes; empty when absent.
std::wstring ReadDefaultValue(HKEY root, const std::optional<std::wstring>& path) {
  if (!path) return {};
  HKEY opened = nullptr;
  if (::RegOpenKeyExW(root, path->c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS) return {};
  UniqueRegKey key(opened);
  wchar_t value[kComServerPathMaxBytes / sizeof(wchar_t) + 1] = {};
  DWORD type = 0;
  DWORD size = kComServerPathMaxBytes;
  if (::RegQueryValueExW(key.Get(), nullptr, nullptr, &type, reinterpret_cast<BYTE*>(value), &size) != ERROR_SUCCESS)
    return {};
  if (type != REG_SZ && type != REG_EXPAND_SZ) return {};
  value[size / sizeof(wchar_t)] = L'\0';  // a value stored without its terminator
  return value;
}

}  // namespace

std::wstring FindComServerFile(const std::string& progId, bool machineKeyFirst, HKEY classesRoot) {
  if (progId.empty()) return {};
  CLSID classId{};
  if (FAILED(::CLSIDFromProgID(Utf8ToWide(progId).c_str(), &classId))) return {};
  LPOLESTR text = nullptr;
  if (FAILED(::StringFromCLSID(classId, &text)) || !text) return {};
  const std::wstring classText(text);
  ::CoTaskMemFree(text);

  const std::wstring machine =
      ReadDefaultValue(HKEY_LOCAL_MACHINE, FormatChecked(kMachineClsidKeyFormat, {classText}));
  const std::wstring merged = ReadDefaultValue(classesRoot, FormatChecked(kClassesClsidKeyFormat, {classText}));
  const std::wstring& first = machineKeyFirst ? machine : merged;
  const std::wstring& second = machineKeyFirst ? merged : machine;
  if (!first.empty() && FileExists(first)) return first;
  if (!second.empty() && FileExists(second)) return second;
  return {};
}

bool ComServerFileExists(const std::string& progId) { return !FindComServerFile(progId, IsRunAsAdmin()).empty(); }

}  // namespace ludorax
