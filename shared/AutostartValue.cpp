#include "shared/AutostartValue.h"

#include <windows.h>

#include "shared/Holders.h"
#include "shared/SetupConfConstants.h"

namespace ludorax {

CAutostartValue::CAutostartValue(std::wstring runKeyPath, std::wstring exePath)
    : runKeyPath_(std::move(runKeyPath)), exePath_(std::move(exePath)) {}

std::wstring CAutostartValue::Command() const { return L"\"" + exePath_ + L"\"" + kAutostartArguments; }

bool CAutostartValue::IsSet() const {
  UniqueRegKey key;
  if (::RegOpenKeyExW(HKEY_CURRENT_USER, runKeyPath_.c_str(), 0, KEY_QUERY_VALUE, key.Put()) != ERROR_SUCCESS)
    return false;
  wchar_t value[2 * MAX_PATH + 64] = {};
  DWORD type = 0, size = sizeof(value) - sizeof(wchar_t);  // room for a terminator the value may lack
  if (::RegQueryValueExW(key.Get(), kRunValueName, nullptr, &type, reinterpret_cast<BYTE*>(value), &size) !=
          ERROR_SUCCESS ||
      type != REG_SZ)
    return false;
  auto same = [&](const std::wstring& expected) {
    return ::CompareStringOrdinal(value, -1, expected.c_str(), -1, TRUE) == CSTR_EQUAL;
  };
  return same(Command()) || same(exePath_ + kAutostartArguments);
}

void CAutostartValue::Set(bool on) const {
  UniqueRegKey key;
  if (::RegOpenKeyExW(HKEY_CURRENT_USER, runKeyPath_.c_str(), 0, kRunKeyAccess, key.Put()) != ERROR_SUCCESS) return;
  if (on) {
    std::wstring command = Command();
    ::RegSetValueExW(key.Get(), kRunValueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(command.c_str()),
                     DWORD((command.size() + 1) * sizeof(wchar_t)));
  } else {
    ::RegDeleteValueW(key.Get(), kRunValueName);
  }
}

}  // namespace ludorax
