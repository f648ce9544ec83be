// The file side of the program's registration: the shortcuts, the pointer file for other
// installers and the desktop links.
#include "shared/DeploymentSettings.h"
#include "shared/FileContents.h"
#include "shared/SetupConfConstants.h"
#include "shared/SystemHelpers.h"
#include "shell/DesktopIntegration.h"
#include "shell/DesktopLinks.h"
#include "shell/InstallConstants.h"

namespace ludorax {
namespace {

bool FolderExists(const std::wstring& folder) {
  const DWORD attributes = ::GetFileAttributesW(folder.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

void CreateProgramShortcuts(DesktopEnvironment& environment) {
  const std::wstring exeFolder = environment.ExeDir();
  const std::wstring exePath = ProgramExePath(environment);
  const std::wstring programs = environment.SpecialFolderDir(kProgramsFolderId);
  const std::wstring startMenu = programs.empty() ? std::wstring() : programs + kProductName + L"\\";
  const std::wstring desktop = environment.SpecialFolderDir(kCommonDesktopFolderId);
  if (!startMenu.empty()) CreateDirectoryChain(startMenu);
  struct Link {
    const std::wstring& folder;
    const wchar_t* name;
    std::wstring target, workingFolder, arguments, description, icon;
  };
  const Link links[] = {
      {startMenu, kProgramLinkName, exePath, exeFolder, kStartMenuLinkArguments, kProgramLinkDescription, exePath},
      {desktop, kProgramLinkName, exePath, exeFolder, kDesktopLinkArguments, kProgramLinkDescription, exePath},
      {startMenu, kHomePageLinkName, environment.Setting(kPortalHome), L"", L"", L"", exePath},
      {startMenu, kUninstallLinkName, exeFolder + kUninstallerName, exeFolder, kUninstallArgument, L"", L""},
  };
  for (const Link& link : links) {
    // An unknown special folder would put the link below the current folder instead.
    if (link.folder.empty()) continue;
    environment.WriteShortcut(link.folder + link.name, link.target, link.workingFolder, link.arguments,
                              link.description, link.icon);
  }
}

void ConvertDesktopLinks(DesktopEnvironment& environment) {
  const DesktopLinkRules rules{environment.Setting(kPortalHome), environment.Setting(kPortalDomain),
                               ProgramExePath(environment), environment.ExeDir()};
  for (const int desktopId : {kCommonDesktopFolderId, kUserDesktopFolderId}) {
    const std::wstring folder = environment.SpecialFolderDir(desktopId);
    if (!folder.empty() && FolderExists(folder)) ConvertLinksInFolder(folder, rules);
  }
}

void WriteConfigIniHomePath(DesktopEnvironment& environment) {
  const std::wstring appData = environment.SpecialFolderDir(kCommonAppDataFolderId);
  if (appData.empty()) return;  // a relative path would write below the current folder
  const std::wstring folder = appData + kHomePathFolderName;
  if (!FolderExists(folder)) CreateDirectoryChain(folder);
  // Other installers keep their own entries in this file: it is edited, never rewritten.
  const std::wstring exePath = ProgramExePath(environment);
  EditThroughCopy(folder + kAppConfigIniName, [&](const std::wstring& copy) {
    return ::WritePrivateProfileStringW(kAppInfoSection, kHomePathEntry, exePath.c_str(), copy.c_str()) != FALSE;
  });
}

}  // namespace ludorax
