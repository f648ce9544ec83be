// The registry side of the program's registration: browser feature values, the uninstall
// entry, the application path and the install-state report.
#include <cstring>
#include <cwchar>

#include "shared/BoxStat.h"
#include "shared/BrowserFeatures.h"
#include "shared/DeploymentSettings.h"
#include "shared/Holders.h"
#include "shell/DesktopIntegration.h"
#include "shell/InstallConstants.h"

namespace ludorax {
namespace {

// REG_SZ with its terminating zero.
void SetStringValue(HKEY key, const wchar_t* name, const std::wstring& text) {
  ::RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                   static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
}

bool IsStringType(DWORD type) { return type == REG_SZ || type == REG_EXPAND_SZ; }

// The text of a string value's bytes, up to its first zero.
std::wstring TextOf(const RegistryValue& value) {
  std::wstring text(value.bytes.size() / sizeof(wchar_t), L'\0');
  if (!text.empty()) std::memcpy(text.data(), value.bytes.data(), text.size() * sizeof(wchar_t));
  return text.substr(0, text.find(L'\0'));
}

// The uninstall entry's "DisplayVersion" below the root; empty when missing or not text.
std::wstring ReadDisplayVersion(HKEY root, REGSAM view) {
  UniqueRegKey key;
  if (::RegOpenKeyExW(root, kUninstallKey, 0, KEY_QUERY_VALUE | view, key.Put()) != ERROR_SUCCESS) return {};
  wchar_t text[kMaxDisplayVersionChars + 1] = {};
  DWORD type = 0;
  DWORD size = kMaxDisplayVersionChars * sizeof(wchar_t);
  if (::RegQueryValueExW(key.Get(), kUninstallDisplayVersion, nullptr, &type, reinterpret_cast<BYTE*>(text), &size) !=
          ERROR_SUCCESS ||
      !IsStringType(type))
    return {};
  return text;
}

}  // namespace

std::wstring ProgramExePath(DesktopEnvironment& environment) { return environment.ExeDir() + kProgramExeName; }

std::optional<int> BrowserMajorVersion(DesktopEnvironment& environment) {
  std::optional<RegistryValue> value = environment.BrowserVersionValue(kBrowserServiceVersionValue, kMaxBrowserVersionBytes);
  if (!value) value = environment.BrowserVersionValue(kBrowserVersionValue, kMaxBrowserVersionBytes);
  if (!value || !IsStringType(value->type)) return std::nullopt;
  const std::wstring text = TextOf(*value);
  return static_cast<int>(std::wcstol(text.substr(0, text.find(L'.')).c_str(), nullptr, 10));
}

void SetIeFeatureControls(DesktopEnvironment& environment) {
  const std::optional<int> major = BrowserMajorVersion(environment);
  if (!major) return;
  if (*major > kGpuRenderingAboveMajor)
    EnsureFeatureValue(kFeatureGpuRendering, kProgramExeName, 1, environment.UserRoot());
  if (*major >= kScriptUrlMitigationFromMajor)
    EnsureFeatureValue(kFeatureScriptUrlMitigation, kProgramExeName, 1, environment.UserRoot());
}

void WriteUninstallEntry(DesktopEnvironment& environment) {
  UniqueRegKey key;
  if (::RegCreateKeyExW(environment.UserRoot(), kUninstallKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE,
                        nullptr, key.Put(), nullptr) != ERROR_SUCCESS)
    return;
  const std::wstring uninstaller = environment.ExeDir() + kUninstallerName;
  SetStringValue(key.Get(), kUninstallDisplayName, kProductName);
  SetStringValue(key.Get(), kUninstallString, L"\"" + uninstaller + L"\" " + kUninstallArgument);
  SetStringValue(key.Get(), kUninstallDisplayIcon, uninstaller);
  SetStringValue(key.Get(), kUninstallDisplayVersion, kStatVersionText);
  SetStringValue(key.Get(), kUninstallUrlInfoAbout, environment.Setting(kPortalHome));
  SetStringValue(key.Get(), kUninstallPublisher, environment.Setting(kPublisherName));
}

void WriteAppPath(DesktopEnvironment& environment) {
  // Without administrator rights the key cannot be made: then there is no application path.
  UniqueRegKey key;
  if (::RegCreateKeyExW(environment.MachineRoot(), kAppPathKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_SET_VALUE | kMachineKeyView, nullptr, key.Put(), nullptr) != ERROR_SUCCESS)
    return;
  SetStringValue(key.Get(), nullptr, ProgramExePath(environment));
}

int InstallStateEvent(DesktopEnvironment& environment) {
  const bool installed = !ReadDisplayVersion(environment.UserRoot(), 0).empty() ||
                         !ReadDisplayVersion(environment.MachineRoot(), kMachineKeyView).empty();
  return installed ? kStatOverride : kStatInstall;
}

void ReportInstallState(DesktopEnvironment& environment) {
  CBoxStat::GetInstance().SendNow(InstallStateEvent(environment), L"");
}

}  // namespace ludorax
