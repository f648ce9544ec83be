#include "shell/DesktopEnvironment.h"

#include "shared/DeploymentSettings.h"
#include "shared/Holders.h"
#include "shared/SystemHelpers.h"
#include "shell/InstallConstants.h"

namespace ludorax {
namespace {

class SystemEnvironment final : public DesktopEnvironment {
 public:
  std::wstring ExeDir() override { return GetExeDir(); }
  std::wstring SpecialFolderDir(int csidl) override { return GetSpecialFolderDir(csidl); }
  HKEY UserRoot() override { return HKEY_CURRENT_USER; }
  HKEY MachineRoot() override { return HKEY_LOCAL_MACHINE; }

  std::optional<RegistryValue> BrowserVersionValue(const wchar_t* name, DWORD maxBytes) override {
    UniqueRegKey key;
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, kBrowserVersionKey, 0, KEY_READ, key.Put()) != ERROR_SUCCESS)
      return std::nullopt;
    RegistryValue value;
    value.bytes.resize(maxBytes);
    DWORD size = maxBytes;
    if (::RegQueryValueExW(key.Get(), name, nullptr, &value.type, value.bytes.data(), &size) != ERROR_SUCCESS)
      return std::nullopt;
    value.bytes.resize(size);
    return value;
  }

  std::wstring Setting(const DeploymentSetting& setting) override { return GetDeploymentSetting(setting); }

  bool WriteShortcut(std::wstring_view linkFile, std::wstring_view target, std::wstring_view workingFolder,
                     std::wstring_view arguments, std::wstring_view description,
                     std::wstring_view iconFile) override {
    return CreateShortcut(linkFile, target, workingFolder, arguments, description, iconFile);
  }
};

}  // namespace

DesktopEnvironment& SystemDesktopEnvironment() {
  static SystemEnvironment environment;
  return environment;
}

}  // namespace ludorax
