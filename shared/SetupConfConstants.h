// Keys, names, defaults and places of the settings store.
#pragma once

#include <windows.h>

namespace ludorax {

// The numbered settings; the index is the key.
enum SetupKey : int {
  kSetupPcid = 0,
  kSetupDataDir = 1,
  kSetupChannel = 2,
  kSetupAutostart = 3,
  kSetupAutoGame = 4,
  kSetupQuitMini = 5,
  kSetupQuitExit = 6,
  kSetupBossKey = 7,
  kSetupSilentKey = 8,
  kSetupFullScreenKey = 9,
  kSetupPrintScreenKey = 10,
  kSetupUpdate = 11,
  kSetupDownloadDir = 12,
  kSetupSpeed1 = 13,
  kSetupSpeed2 = 14,
  kSetupSpeed3 = 15,
  kSetupSpeedLimit = 16,
  kSetupDownAutoOpen = 17,
  kSetupVersionHint = 18,
  kSetupKeyCount = 19,
};

inline constexpr const wchar_t* kSetupKeyNames[kSetupKeyCount] = {
    L"pcid",   L"datadir", L"channel", L"autostart", L"autogame",   L"quitmini",   L"quitexit",
    L"bosskey", L"silentkey", L"fullscrkey", L"prtscrkey", L"update", L"downloaddir", L"speed1",
    L"speed2", L"speed3",  L"speedlimit", L"downautoopen", L"versionhint",
};

// The value of a switch setting that is on.
inline constexpr wchar_t kSettingOn[] = L"1";

// Fixed defaults; null where the default is computed.
inline constexpr const wchar_t* kSetupFixedDefaults[kSetupKeyCount] = {
    nullptr, nullptr, nullptr, nullptr, L"0",  L"1", L"0", L"Ctrl+R", L"F6", L"F11", L"Ctrl+Alt+C",
    L"",     nullptr, L"1",    L"0",    L"0",  L"0", L"1", L"0",
};

// The data and download folders default to this below the executable's folder.
inline constexpr wchar_t kDefaultDataFolder[] = L"\\data";

// Distribution channel beside the programs.
inline constexpr wchar_t kAppConfigIniName[] = L"Config.ini";
inline constexpr wchar_t kAppInfoSection[] = L"AppInfo";
inline constexpr wchar_t kVerExtEntry[] = L"VerExt";
inline constexpr wchar_t kDefaultChannel[] = L"1";
inline constexpr int kMaxChannelText = 260;

// Start with Windows.
inline constexpr wchar_t kRunKeyPath[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
inline constexpr wchar_t kRunValueName[] = L"VxLudoraxBro";
inline constexpr wchar_t kAutostartArguments[] = L" --from=3";
inline constexpr REGSAM kRunKeyAccess = 0x2001F;  // KEY_READ | KEY_WRITE

// setup.xml
inline constexpr wchar_t kSetupFileName[] = L"setup.xml";
inline constexpr char kSetupRootElement[] = "SETUPCONFIG";
inline constexpr char kSetupItemElement[] = "item";
inline constexpr char kSetupPluginElement[] = "plugin";
inline constexpr char kSetupXmlVersion[] = "1.0";
inline constexpr char kSetupXmlEncoding[] = "gb2312";
// setup.xml holds a few kilobytes; a larger file is not one of ours.
inline constexpr unsigned long long kMaxSetupFileBytes = 4ULL * 1024 * 1024;

// Hot keys: records are named with this prefix and the key's name; ids come from global
// atoms of those names.
inline constexpr wchar_t kHotKeyNamePrefix[] = L"box_";
inline constexpr wchar_t kTrialHotKeyName[] = L"box_testkey";
inline constexpr UINT kAtomIdBase = 0xC000;

}  // namespace ludorax
