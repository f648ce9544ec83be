// What the program's registration with the shell asks of the system: its own folder, the
// special folders, the registry roots, the browser's version value, the deployment
// settings and the shortcut writer. The system's answers by default; tests put in a
// throw-away folder, registry roots of their own, a refused HKLM and a recording writer.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ludorax {

struct DeploymentSetting;

// A registry value as read: its type and its bytes.
struct RegistryValue {
  DWORD type = REG_NONE;
  std::vector<BYTE> bytes;
};

class DesktopEnvironment {
 public:
  virtual ~DesktopEnvironment() = default;

  // The running program's folder with a trailing backslash.
  virtual std::wstring ExeDir() = 0;
  // The shell folder with that CSIDL with a trailing backslash; empty when unknown.
  virtual std::wstring SpecialFolderDir(int csidl) = 0;
  // Where HKEY_CURRENT_USER and HKEY_LOCAL_MACHINE keys are opened. A root that refuses
  // writes (no administrator rights) makes every write below it fail, as on the system.
  virtual HKEY UserRoot() = 0;
  virtual HKEY MachineRoot() = 0;
  // A value of the browser's HKLM key, read in the process's own view; nothing when it
  // cannot be read or is larger than `maxBytes`.
  virtual std::optional<RegistryValue> BrowserVersionValue(const wchar_t* name, DWORD maxBytes) = 0;
  // The deployment's value of the setting.
  virtual std::wstring Setting(const DeploymentSetting& setting) = 0;
  // Writes a shell link (CreateShortcut's rules).
  virtual bool WriteShortcut(std::wstring_view linkFile, std::wstring_view target, std::wstring_view workingFolder,
                             std::wstring_view arguments, std::wstring_view description,
                             std::wstring_view iconFile) = 0;
};

// The running system.
DesktopEnvironment& SystemDesktopEnvironment();

}  // namespace ludorax
