// Names, values and limits of the program's registration with the shell at start-up
// (browser feature values, shortcuts, uninstall entry, application path, the pointer file
// for other installers and the desktop links), in one place.
#pragma once

#include <windows.h>
#include <shlobj.h>

#include <cstddef>

namespace ludorax {

// The product and its executable, whatever name the running file has.
inline constexpr wchar_t kProductName[] = L"Ludorax";
inline constexpr wchar_t kProgramExeName[] = L"VxLudorax.exe";
inline constexpr wchar_t kUninstallerName[] = L"Uninst.exe";

// Special folders.
inline constexpr int kProgramsFolderId = CSIDL_PROGRAMS;               // 2
inline constexpr int kCommonDesktopFolderId = CSIDL_COMMON_DESKTOPDIRECTORY;  // 25
inline constexpr int kUserDesktopFolderId = CSIDL_DESKTOPDIRECTORY;    // 16
inline constexpr int kCommonAppDataFolderId = CSIDL_COMMON_APPDATA;    // 35

// The HKLM keys are written and read in the 32-bit view, so that the shipped 32-bit
// program and the 64-bit build use the same place.
inline constexpr REGSAM kMachineKeyView = KEY_WOW64_32KEY;

// Browser feature values, under the fixed program name.
inline constexpr wchar_t kBrowserVersionKey[] = L"SOFTWARE\\Microsoft\\Internet Explorer";
inline constexpr wchar_t kBrowserServiceVersionValue[] = L"svcVersion";
inline constexpr wchar_t kBrowserVersionValue[] = L"Version";
inline constexpr DWORD kMaxBrowserVersionBytes = 200;
inline constexpr wchar_t kFeatureGpuRendering[] = L"FEATURE_GPU_RENDERING";
inline constexpr wchar_t kFeatureScriptUrlMitigation[] = L"FEATURE_SCRIPTURL_MITIGATION";
inline constexpr int kGpuRenderingAboveMajor = 8;
inline constexpr int kScriptUrlMitigationFromMajor = 7;

// The uninstall entry (HKCU; the install-state report also reads it under HKLM).
inline constexpr wchar_t kUninstallKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Ludorax";
inline constexpr wchar_t kUninstallDisplayName[] = L"DisplayName";
inline constexpr wchar_t kUninstallString[] = L"UninstallString";
inline constexpr wchar_t kUninstallDisplayIcon[] = L"DisplayIcon";
inline constexpr wchar_t kUninstallDisplayVersion[] = L"DisplayVersion";
inline constexpr wchar_t kUninstallUrlInfoAbout[] = L"URLInfoAbout";
inline constexpr wchar_t kUninstallPublisher[] = L"Publisher";
inline constexpr wchar_t kUninstallArgument[] = L"uninstall";
inline constexpr size_t kMaxDisplayVersionChars = 260;

// The application path (HKLM), its default value the exe path.
inline constexpr wchar_t kAppPathKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\VxLudorax.exe";

// Shortcuts: the program's Start-menu folder and its links, and the all-users desktop link.
inline constexpr wchar_t kProgramLinkName[] = L"Ludorax.lnk";
inline constexpr wchar_t kHomePageLinkName[] = L"Ludorax首页.lnk";
inline constexpr wchar_t kUninstallLinkName[] = L"Ludorax卸载.lnk";
inline constexpr wchar_t kStartMenuLinkArguments[] = L"--from=101";
inline constexpr wchar_t kDesktopLinkArguments[] = L"--from=102";
inline constexpr wchar_t kProgramLinkDescription[] = L"Ludorax，给您带来非凡游戏体验";

// The pointer file other installers read: <all-users application data>\VxLudorax\Config.ini.
inline constexpr wchar_t kHomePathFolderName[] = L"VxLudorax\\";
inline constexpr wchar_t kHomePathEntry[] = L"homepath";

// Desktop links to portal pages, rewritten to start the program.
inline constexpr wchar_t kLinkFilePattern[] = L"*.lnk";
inline constexpr size_t kMaxLinkArgumentChars = 1024;
inline constexpr DWORD kLinkResolveFlags = DWORD{SLR_NO_UI} | DWORD{SLR_UPDATE};  // 5
inline constexpr wchar_t kLinkGameIdKey[] = L"gameid=";
inline constexpr wchar_t kLinkServerIdKey[] = L"serverid=";
inline constexpr wchar_t kDeskGameArguments[] = L"--from=deskgame";
inline constexpr wchar_t kDeskGameIdKey[] = L"&gid=";
inline constexpr wchar_t kDeskServerIdKey[] = L"&sid=";
inline constexpr wchar_t kDeskAppArguments[] = L"--from=deskapp";

}  // namespace ludorax
