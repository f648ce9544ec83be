// The program's registration with the shell through its seam: registry roots of the test's
// own below HKCU, special folders in a throw-away folder, a browser version of the test's
// choosing and a shortcut writer that records what it was handed. What was written is read
// back as the shell and other installers read it: registry values with their types and
// lengths, links through the shell link object, Config.ini through the profile calls.
#include <windows.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "shared/DeploymentSettings.h"
#include "shared/FileContents.h"
#include "shared/Holders.h"
#include "shared/SystemHelpers.h"
#include "shared/TextHelpers.h"
#include "shell/DesktopIntegration.h"
#include "shell/DesktopLinks.h"
#include "shell/InstallConstants.h"
#include "tests/shared/ShellLinkReader.h"
#include "tests/shared/TempFolder.h"

namespace ludorax {
namespace {

constexpr wchar_t kHome[] = L"http://www.portal.test";
constexpr wchar_t kDomain[] = L".portal.test";
constexpr wchar_t kPublisher[] = L"Portal Games Co.";
constexpr wchar_t kFeatureKey[] = L"Software\\Microsoft\\Internet Explorer\\Main\\FeatureControl\\";

RegistryValue StringValue(const std::wstring& text) {
  RegistryValue value{REG_SZ, {}};
  value.bytes.resize((text.size() + 1) * sizeof(wchar_t));
  std::memcpy(value.bytes.data(), text.c_str(), value.bytes.size());
  return value;
}

RegistryValue NumberValue(DWORD number) {
  RegistryValue value{REG_DWORD, std::vector<BYTE>(sizeof(number))};
  std::memcpy(value.bytes.data(), &number, sizeof(number));
  return value;
}

struct RecordedShortcut {
  std::wstring link, target;
};

// The seam: everything in places of the test's own.
class TestEnvironment : public DesktopEnvironment {
 public:
  TestEnvironment() {
    base_ = L"Software\\LudoraxTests\\desktop-" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
            std::to_wstring(counter_++);
    ::RegCreateKeyExW(HKEY_CURRENT_USER, (base_ + L"\\user").c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                      user_.Put(), nullptr);
    ::RegCreateKeyExW(HKEY_CURRENT_USER, (base_ + L"\\machine").c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                      machine_.Put(), nullptr);
    for (const wchar_t* name : {L"app", L"programs", L"public-desktop", L"desktop", L"program-data"})
      ::CreateDirectoryW(temp_.File(name).c_str(), nullptr);
    temp_.Write(L"app\\VxLudorax.exe", "MZ");
    folders_ = {{kProgramsFolderId, Dir(L"programs")},
                {kCommonDesktopFolderId, Dir(L"public-desktop")},
                {kUserDesktopFolderId, Dir(L"desktop")},
                {kCommonAppDataFolderId, Dir(L"program-data")}};
    versions_[kBrowserServiceVersionValue] = StringValue(L"11.0.9600.18376");
  }
  ~TestEnvironment() override {
    user_.Reset();
    machine_.Reset();
    ::RegDeleteTreeW(HKEY_CURRENT_USER, base_.c_str());
  }

  std::wstring ExeDir() override { return Dir(L"app"); }
  std::wstring SpecialFolderDir(int csidl) override { return folders_[csidl]; }
  HKEY UserRoot() override { return user_.Get(); }
  // A refused HKLM is what a program without administrator rights meets. Wine lets a key
  // opened for reading make sub-keys, so a root that is no key stands for the refusal.
  HKEY MachineRoot() override { return refuseMachine ? nullptr : machine_.Get(); }
  std::optional<RegistryValue> BrowserVersionValue(const wchar_t* name, DWORD maxBytes) override {
    const auto found = versions_.find(name);
    if (found == versions_.end() || found->second.bytes.size() > maxBytes) return std::nullopt;
    return found->second;
  }
  std::wstring Setting(const DeploymentSetting& setting) override {
    if (std::wstring(setting.name) == kPortalHome.name) return kHome;
    if (std::wstring(setting.name) == kPortalDomain.name) return kDomain;
    if (std::wstring(setting.name) == kPublisherName.name) return kPublisher;
    return setting.fallback;
  }
  bool WriteShortcut(std::wstring_view linkFile, std::wstring_view target, std::wstring_view workingFolder,
                     std::wstring_view arguments, std::wstring_view description,
                     std::wstring_view iconFile) override {
    shortcuts.push_back({std::wstring(linkFile), std::wstring(target)});
    return CreateShortcut(linkFile, target, workingFolder, arguments, description, iconFile);
  }

  std::wstring Dir(const wchar_t* name) const { return temp_.File(name) + L"\\"; }
  std::wstring ExePath() const { return Dir(L"app") + L"VxLudorax.exe"; }
  HKEY Machine() const { return machine_.Get(); }

  void RunStart() {
    SetIeFeatureControls(*this);
    CreateProgramShortcuts(*this);
    WriteUninstallEntry(*this);
    WriteAppPath(*this);
    ConvertDesktopLinks(*this);
    WriteConfigIniHomePath(*this);
  }

  std::map<std::wstring, RegistryValue> versions_;
  std::map<int, std::wstring> folders_;
  bool refuseMachine = false;
  std::vector<RecordedShortcut> shortcuts;

 private:
  static inline int counter_ = 0;
  TempFolder temp_;
  std::wstring base_;
  UniqueRegKey user_, machine_;
};

// A value as the registry holds it; type REG_NONE when it is missing.
RegistryValue ReadValue(HKEY root, const std::wstring& key, const wchar_t* name, REGSAM view = 0) {
  RegistryValue value;
  UniqueRegKey opened;
  if (::RegOpenKeyExW(root, key.c_str(), 0, KEY_QUERY_VALUE | view, opened.Put()) != ERROR_SUCCESS) return value;
  DWORD size = 0;
  if (::RegQueryValueExW(opened.Get(), name, nullptr, &value.type, nullptr, &size) != ERROR_SUCCESS)
    return RegistryValue{};
  value.bytes.resize(size);
  ::RegQueryValueExW(opened.Get(), name, nullptr, &value.type, value.bytes.data(), &size);
  return value;
}

bool HasKey(HKEY root, const std::wstring& key, REGSAM view = 0) {
  UniqueRegKey opened;
  return ::RegOpenKeyExW(root, key.c_str(), 0, KEY_READ | view, opened.Put()) == ERROR_SUCCESS;
}

std::string Bytes(const std::wstring& file) {
  std::string bytes;
  ReadWholeFile(file, 1 << 20, &bytes);
  return bytes;
}

TEST(DesktopIntegration, RegistryValuesAreWrittenWithTheirTypesAndLengths) {
  TestEnvironment environment;
  SetIeFeatureControls(environment);
  WriteUninstallEntry(environment);
  WriteAppPath(environment);

  const std::wstring uninstaller = environment.Dir(L"app") + L"Uninst.exe";
  const struct {
    const char* name;
    HKEY root;
    std::wstring key;
    const wchar_t* value;
    REGSAM view;
    RegistryValue expected;
  } rows[] = {
      {"gpu rendering", environment.UserRoot(), std::wstring(kFeatureKey) + L"FEATURE_GPU_RENDERING",
       L"VxLudorax.exe", 0, NumberValue(1)},
      {"script URL mitigation", environment.UserRoot(),
       std::wstring(kFeatureKey) + L"FEATURE_SCRIPTURL_MITIGATION", L"VxLudorax.exe", 0, NumberValue(1)},
      {"display name", environment.UserRoot(), kUninstallKey, L"DisplayName", 0, StringValue(L"Ludorax")},
      {"uninstall string", environment.UserRoot(), kUninstallKey, L"UninstallString", 0,
       StringValue(L"\"" + uninstaller + L"\" uninstall")},
      {"display icon", environment.UserRoot(), kUninstallKey, L"DisplayIcon", 0, StringValue(uninstaller)},
      {"display version", environment.UserRoot(), kUninstallKey, L"DisplayVersion", 0, StringValue(L"3000")},
      {"about URL", environment.UserRoot(), kUninstallKey, L"URLInfoAbout", 0, StringValue(kHome)},
      {"publisher", environment.UserRoot(), kUninstallKey, L"Publisher", 0, StringValue(kPublisher)},
      {"application path", environment.Machine(),
       L"Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\VxLudorax.exe", nullptr, KEY_WOW64_32KEY,
       StringValue(environment.ExePath())},
  };
  for (const auto& row : rows) {
    const RegistryValue value = ReadValue(row.root, row.key, row.value, row.view);
    EXPECT_EQ(value.type, row.expected.type) << row.name;
    EXPECT_EQ(value.bytes, row.expected.bytes) << row.name;  // REG_SZ: 2 bytes per character and 2 for the zero
  }
}

TEST(DesktopIntegration, TheBrowserVersionDecidesTheFeatureValues) {
  const struct {
    const char* name;
    std::optional<RegistryValue> serviceVersion, version;
    bool gpuRendering, scriptUrlMitigation;
  } rows[] = {
      {"version 6", StringValue(L"6.0.2900.2180"), std::nullopt, false, false},
      {"version 7", StringValue(L"7.0.5730.13"), std::nullopt, false, true},
      {"version 8", StringValue(L"8.0.6001.18702"), std::nullopt, false, true},
      {"version 11", StringValue(L"11.0.9600.18376"), std::nullopt, true, true},
      {"a text without a dot", StringValue(L"11"), std::nullopt, true, true},
      {"no service version: the version", std::nullopt, StringValue(L"9.11.9600.18376"), true, true},
      {"a number is no version", NumberValue(11), StringValue(L"11.0"), false, false},
      {"neither value", std::nullopt, std::nullopt, false, false},
  };
  for (const auto& row : rows) {
    TestEnvironment environment;
    environment.versions_.clear();
    if (row.serviceVersion) environment.versions_[kBrowserServiceVersionValue] = *row.serviceVersion;
    if (row.version) environment.versions_[kBrowserVersionValue] = *row.version;
    SetIeFeatureControls(environment);
    const RegistryValue gpu = ReadValue(environment.UserRoot(), std::wstring(kFeatureKey) + L"FEATURE_GPU_RENDERING",
                                        L"VxLudorax.exe");
    const RegistryValue script = ReadValue(
        environment.UserRoot(), std::wstring(kFeatureKey) + L"FEATURE_SCRIPTURL_MITIGATION", L"VxLudorax.exe");
    EXPECT_EQ(gpu.type == REG_DWORD, row.gpuRendering) << row.name;
    EXPECT_EQ(script.type == REG_DWORD, row.scriptUrlMitigation) << row.name;
  }
}

TEST(DesktopIntegration, ARefusedMachineKeySkipsOnlyTheApplicationPath) {
  TestEnvironment environment;
  environment.refuseMachine = true;
  environment.RunStart();
  EXPECT_FALSE(HasKey(environment.Machine(), L"Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\VxLudorax.exe",
                      KEY_WOW64_32KEY));
  EXPECT_EQ(ReadValue(environment.UserRoot(), kUninstallKey, L"DisplayVersion").type, DWORD{REG_SZ});
  EXPECT_EQ(ReadValue(environment.UserRoot(), std::wstring(kFeatureKey) + L"FEATURE_GPU_RENDERING", L"VxLudorax.exe")
                .type,
            DWORD{REG_DWORD});
  EXPECT_TRUE(FileExists(environment.Dir(L"programs") + L"Ludorax\\Ludorax.lnk"));
  EXPECT_TRUE(FileExists(environment.Dir(L"public-desktop") + L"Ludorax.lnk"));
  EXPECT_TRUE(FileExists(environment.Dir(L"program-data") + L"VxLudorax\\Config.ini"));
}

TEST(DesktopIntegration, ShortcutsAreWrittenAndPutBackAtEveryStart) {
  TestEnvironment environment;
  CreateProgramShortcuts(environment);

  const std::wstring app = environment.Dir(L"app");
  const std::wstring exe = environment.ExePath();
  const std::wstring startMenu = environment.Dir(L"programs") + L"Ludorax\\";
  const std::wstring description = L"Ludorax，给您带来非凡游戏体验";
  const struct {
    std::wstring link;
    LinkFields expected;
  } rows[] = {
      {startMenu + L"Ludorax.lnk", {exe, L"--from=101", app, description, exe, 0}},
      {environment.Dir(L"public-desktop") + L"Ludorax.lnk", {exe, L"--from=102", app, description, exe, 0}},
      {startMenu + L"Ludorax卸载.lnk", {app + L"Uninst.exe", L"uninstall", app, L"", L"", 0}},
  };
  for (const auto& row : rows) {
    LinkFields read;
    ASSERT_TRUE(ReadLink(row.link, &read)) << WideToUtf8(row.link);
    EXPECT_EQ(read.path, row.expected.path) << WideToUtf8(row.link);
    EXPECT_EQ(read.arguments, row.expected.arguments) << WideToUtf8(row.link);
    EXPECT_EQ(read.workingFolder, row.expected.workingFolder) << WideToUtf8(row.link);
    EXPECT_EQ(read.description, row.expected.description) << WideToUtf8(row.link);
    EXPECT_EQ(read.icon, row.expected.icon) << WideToUtf8(row.link);
  }
  // The home page link: the shell keeps a URL target in its own way, so the target is the
  // one handed to the writer.
  const std::wstring homeLink = startMenu + L"Ludorax首页.lnk";
  LinkFields home;
  ASSERT_TRUE(ReadLink(homeLink, &home));
  EXPECT_EQ(home.icon, exe);
  EXPECT_EQ(home.arguments, L"");
  EXPECT_EQ(home.workingFolder, L"");
  EXPECT_EQ(home.description, L"");
  bool handed = false;
  for (const RecordedShortcut& shortcut : environment.shortcuts)
    if (shortcut.link == homeLink) handed = shortcut.target == kHome;
  EXPECT_TRUE(handed);

  // A user's change does not survive the next start.
  ASSERT_TRUE(CreateShortcut(rows[0].link, L"C:\\windows\\notepad.exe", L"", L"--mine", L"", L""));
  CreateProgramShortcuts(environment);
  LinkFields again;
  ASSERT_TRUE(ReadLink(rows[0].link, &again));
  EXPECT_EQ(again.path, exe);
  EXPECT_EQ(again.arguments, L"--from=101");
}

TEST(DesktopIntegration, TheHomePathGoesToConfigIniOfTheAllUsersData) {
  TestEnvironment environment;
  const std::wstring ini = environment.Dir(L"program-data") + L"VxLudorax\\Config.ini";
  WriteConfigIniHomePath(environment);  // the folder is missing: made
  wchar_t text[MAX_PATH] = {};
  ::GetPrivateProfileStringW(L"AppInfo", L"homepath", L"", text, MAX_PATH, ini.c_str());
  EXPECT_EQ(std::wstring(text), environment.ExePath());

  // Another installer's entries stay.
  ASSERT_TRUE(::WritePrivateProfileStringW(L"Other", L"path", L"D:\\other.exe", ini.c_str()));
  WriteConfigIniHomePath(environment);
  ::GetPrivateProfileStringW(L"Other", L"path", L"", text, MAX_PATH, ini.c_str());
  EXPECT_EQ(std::wstring(text), L"D:\\other.exe");
}

TEST(DesktopIntegration, UnknownSpecialFoldersPutNothingBelowTheCurrentFolder) {
  TestEnvironment environment;
  for (auto& folder : environment.folders_) folder.second.clear();
  TempFolder current;
  wchar_t previous[MAX_PATH] = {};
  ::GetCurrentDirectoryW(MAX_PATH, previous);
  ASSERT_TRUE(::SetCurrentDirectoryW(current.Path().c_str()));
  CreateProgramShortcuts(environment);
  ConvertDesktopLinks(environment);
  WriteConfigIniHomePath(environment);
  ::SetCurrentDirectoryW(previous);

  WIN32_FIND_DATAW found;
  UniqueFind find(::FindFirstFileW((current.Path() + L"\\*").c_str(), &found));
  std::vector<std::wstring> made;
  if (find) {
    do {
      if (std::wstring(found.cFileName) != L"." && std::wstring(found.cFileName) != L"..")
        made.push_back(found.cFileName);
    } while (::FindNextFileW(find.Get(), &found));
  }
  EXPECT_TRUE(made.empty()) << WideToUtf8(made.empty() ? L"" : made[0]);
  EXPECT_TRUE(environment.shortcuts.empty());
}

TEST(DesktopIntegration, DesktopLinksToPortalPagesStartTheProgram) {
  TestEnvironment environment;
  const std::wstring browser = environment.Dir(L"app") + L"browser.exe";
  ::CopyFileW(environment.ExePath().c_str(), browser.c_str(), FALSE);
  const std::wstring missing = environment.Dir(L"app") + L"gone\\browser.exe";
  const struct {
    const char* name;
    const wchar_t* desktop;
    std::wstring target;
    std::wstring arguments;
    std::optional<std::wstring> rewritten;
  } rows[] = {
      {"game", L"public-desktop", browser, L"http://www.portal.test/play?gameid=12&serverid=3&x=1",
       L"--from=deskgame&gid=12&sid=3"},
      {"game without a server", L"desktop", browser, L"http://game.portal.test/play?gameid=12",
       L"--from=deskgame&gid=12&sid="},
      {"quoted game URL after a switch", L"desktop", browser, L"-new \"http://www.portal.test/?gameid=7&serverid=9\"",
       L"--from=deskgame&gid=7&sid=9"},
      {"the home page", L"desktop", browser, kHome, L"--from=deskapp"},
      {"the home page with a slash", L"public-desktop", browser, std::wstring(kHome) + L"/", std::nullopt},
      {"the domain only in a query", L"desktop", browser, L"http://other.test/go?to=www.portal.test&gameid=12",
       std::nullopt},
      {"another site", L"public-desktop", browser, L"http://other.test/play?gameid=12&serverid=3", std::nullopt},
      {"portal page, missing target", L"desktop", missing, L"http://www.portal.test/news", std::nullopt},
  };
  std::vector<std::wstring> links;
  std::vector<std::string> before;
  int index = 0;
  for (const auto& row : rows) {
    links.push_back(environment.Dir(row.desktop) + L"link" + std::to_wstring(index++) + L".lnk");
    ASSERT_TRUE(CreateShortcut(links.back(), row.target, L"C:\\", row.arguments, L"fixture", L"")) << row.name;
    before.push_back(Bytes(links.back()));
  }
  ConvertDesktopLinks(environment);

  for (size_t i = 0; i < links.size(); ++i) {
    const auto& row = rows[i];
    if (!row.rewritten) {
      EXPECT_TRUE(Bytes(links[i]) == before[i]) << row.name << ": changed";
      continue;
    }
    LinkFields read;
    ASSERT_TRUE(ReadLink(links[i], &read)) << row.name;
    EXPECT_EQ(read.path, environment.ExePath()) << row.name;
    EXPECT_EQ(read.arguments, *row.rewritten) << row.name;
    EXPECT_EQ(read.workingFolder, environment.Dir(L"app")) << row.name;
    EXPECT_EQ(read.description, L"fixture") << row.name;
  }
}

TEST(DesktopIntegration, AnInstallEntryWithAVersionMeansAnInstallOver) {
  const struct {
    const char* name;
    const wchar_t* userVersion;     // null: no value
    const wchar_t* machineVersion;  // in the 32-bit view
    int event;
  } rows[] = {
      {"no entry", nullptr, nullptr, 0},
      {"an empty version", L"", nullptr, 0},
      {"a user entry", L"3000", nullptr, 5},
      {"a machine entry only", nullptr, L"3000", 5},
      {"an empty user version, a machine entry", L"", L"2900", 5},
  };
  for (const auto& row : rows) {
    TestEnvironment environment;
    const auto put = [](HKEY root, const wchar_t* version, REGSAM view) {
      if (!version) return;
      UniqueRegKey key;
      ::RegCreateKeyExW(root, kUninstallKey, 0, nullptr, 0, KEY_SET_VALUE | view, nullptr, key.Put(), nullptr);
      ::RegSetValueExW(key.Get(), L"DisplayVersion", 0, REG_SZ, reinterpret_cast<const BYTE*>(version),
                       static_cast<DWORD>((wcslen(version) + 1) * sizeof(wchar_t)));
    };
    put(environment.UserRoot(), row.userVersion, 0);
    put(environment.Machine(), row.machineVersion, KEY_WOW64_32KEY);
    EXPECT_EQ(InstallStateEvent(environment), row.event) << row.name;
  }
}

}  // namespace
}  // namespace ludorax
