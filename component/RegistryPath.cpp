#include "component/RegistryPath.h"

#include <cwctype>

namespace ludorax {

namespace {

struct RootName {
  std::wstring_view name;
  HKEY root;
};

// In the order they are tried: the first match wins.
const RootName kRootNames[] = {
    {L"HKCR", HKEY_CLASSES_ROOT},
    {L"HKCU", HKEY_CURRENT_USER},
    {L"HKLM", HKEY_LOCAL_MACHINE},
    {L"HKU", HKEY_USERS},
    {L"HKPD", HKEY_PERFORMANCE_DATA},
    {L"HKDD", HKEY_DYN_DATA},
    {L"HKCC", HKEY_CURRENT_CONFIG},
    {L"HKEY_CLASSES_ROOT", HKEY_CLASSES_ROOT},
    {L"HKEY_CURRENT_USER", HKEY_CURRENT_USER},
    {L"HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE},
    {L"HKEY_USERS", HKEY_USERS},
    {L"HKEY_PERFORMANCE_DATA", HKEY_PERFORMANCE_DATA},
    {L"HKEY_DYN_DATA", HKEY_DYN_DATA},
    {L"HKEY_CURRENT_CONFIG", HKEY_CURRENT_CONFIG},
};

bool StartsWithNoCase(std::wstring_view text, std::wstring_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (std::towupper(text[i]) != std::towupper(prefix[i])) return false;
  }
  return true;
}

}  // namespace

std::optional<RegistryPath> ParseRegistryPath(std::wstring_view path) {
  RegistryPath parts;
  if (!path.empty() && path.back() != L'\\') {
    const size_t lastSeparator = path.rfind(L'\\');
    if (lastSeparator != std::wstring_view::npos) {
      parts.valueName.assign(path.substr(lastSeparator + 1));
      path = path.substr(0, lastSeparator);
    }
  }
  const size_t firstSeparator = path.find(L'\\');
  if (firstSeparator != std::wstring_view::npos) parts.key.assign(path.substr(firstSeparator + 1));
  for (const RootName& root : kRootNames) {
    if (StartsWithNoCase(path, root.name)) {
      parts.root = root.root;
      return parts;
    }
  }
  return std::nullopt;
}

}  // namespace ludorax
