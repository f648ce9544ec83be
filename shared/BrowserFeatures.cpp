#include "shared/BrowserFeatures.h"

#include "shared/FileVersion.h"
#include "shared/Holders.h"

namespace ludorax {
namespace {

// KEY_READ | KEY_CREATE_SUB_KEY | KEY_SET_VALUE
constexpr REGSAM kFeatureKeyAccess = 0x2001F;

struct FeatureValue {
  const wchar_t* feature;
  DWORD value;
};

}  // namespace

DWORD BrowserEmulationValue(unsigned long long mshtmlVersion) {
  switch (static_cast<unsigned>(mshtmlVersion >> 48)) {
    case 7: return 7000;
    case 8: return 8000;
    case 10: return 10000;
    case 11: return 11000;
    default: return 9000;
  }
}

FeatureWrite EnsureFeatureValue(const wchar_t* feature, const std::wstring& valueName, DWORD value, HKEY root) {
  std::wstring path = std::wstring(kFeatureControlKey) + feature;
  UniqueRegKey key;
  if (::RegOpenKeyExW(root, path.c_str(), 0, kFeatureKeyAccess, key.Put()) == ERROR_SUCCESS) {
    DWORD type = 0, current = 0, size = sizeof(current);
    LSTATUS status = ::RegQueryValueExW(key.Get(), valueName.c_str(), nullptr, &type,
                                        reinterpret_cast<BYTE*>(&current), &size);
    if (status == ERROR_SUCCESS && type == REG_DWORD && size == sizeof(current) && current == value) {
      return FeatureWrite::Unchanged;
    }
  } else if (::RegCreateKeyExW(root, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                               kFeatureKeyAccess, nullptr, key.Put(), nullptr) != ERROR_SUCCESS) {
    return FeatureWrite::Failed;  // skipped silently: the browser then runs in its default mode
  }
  if (::RegSetValueExW(key.Get(), valueName.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                       sizeof(value)) != ERROR_SUCCESS) {
    return FeatureWrite::Failed;
  }
  return FeatureWrite::Written;
}

void WriteBrowserFeatureValues(const std::wstring& exeName) {
  const FeatureValue kValues[] = {
      {L"FEATURE_BROWSER_EMULATION", BrowserEmulationValue(GetMshtmlVersion())},
      {L"FEATURE_GPU_RENDERING", 1},
      {L"FEATURE_MAXCONNECTIONSPERSERVER", 6},
      {L"FEATURE_MAXCONNECTIONSPER1_0SERVER", 6},
      {L"FEATURE_ALIGNED_TIMERS", 1},
      {L"FEATURE_ALLOW_HIGHFREQ_TIMERS", 1},
      {L"FEATURE_BEHAVIORS", 1},
      {L"FEATURE_LOCALMACHINE_LOCKDOWN", 0},
      {L"FEATURE_OBJECT_CACHING", 1},
      {L"FEATURE_SCRIPTURL_MITIGATION", 1},
  };
  for (const FeatureValue& v : kValues) EnsureFeatureValue(v.feature, exeName, v.value);
}

}  // namespace ludorax
