// The settings page's rules that need no window: the sprites that show a setting, the tab
// a tab text selects, the program names "runupdate" may start, and the command line that
// opens a folder in the file manager.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "shared/SetupConfConstants.h"
#include "shared/TextHelpers.h"
#include "shell/SettingsRules.h"

namespace ludorax {
namespace {

TEST(SettingsRules, SpritesShowLoadedValuesOnlyWhenOnAndDefaultsEitherWay) {
  struct Case {
    const wchar_t* name;
    const wchar_t* value;
    bool defaults;
    std::optional<std::wstring> position;
  };
  const Case cases[] = {
      {L"autostart", L"1", false, L"-14px 0px"},
      {L"autostart", L"0", false, std::nullopt},
      {L"autogame", L"0", true, L"0 0"},
      {L"autogame", L"1", true, L"-14px 0px"},
      {L"quitmini", L"1", false, L"-42px 0px"},
      {L"quitexit", L"0", false, std::nullopt},
      {L"quitexit", L"0", true, L"-28px 0px"},
      {L"speed2", L"1", false, L"-42px 0px"},
      {L"speed2", L"1", true, std::nullopt},  // defaults leave the speed choices alone
      {L"bosskey", L"1", false, std::nullopt},
      {L"datadir", L"1", true, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.position, SettingSpritePosition(c.name, c.value, c.defaults))
        << WideToUtf8(c.name) << " " << c.defaults;
  }
  EXPECT_TRUE(HidesSpeedText(kSetupSpeed1, L"speed1", L"1"));
  EXPECT_FALSE(HidesSpeedText(kSetupSpeed3, L"speed3", L"1"));  // the limit's own choice keeps its text
  EXPECT_FALSE(HidesSpeedText(kSetupSpeed1, L"speed1", L"0"));
}

TEST(SettingsRules, TabTextSelectsClassAndPanel) {
  EXPECT_EQ(L"setbodylist2", SettingsTabsClass(L"2"));
  EXPECT_EQ(2, SettingsPanelFor(L"2"));
  EXPECT_EQ(7, SettingsPanelFor(L"7"));  // shows none of the four
  EXPECT_EQ(0, SettingsPanelFor(L"x"));
}

TEST(SettingsRules, OnlyTheFourHotKeysAreChecked) {
  for (const wchar_t* name : {L"bosskey", L"silentkey", L"fullscrkey", L"prtscrkey"}) EXPECT_TRUE(IsHotKeySettingName(name));
  for (const wchar_t* name : {L"pcid", L"", L"key", L"BOSSKEY", L"datadir"}) EXPECT_FALSE(IsHotKeySettingName(name));
}

TEST(SettingsRules, UpdateStartsOnlyAPlainFileName) {
  struct Case {
    const wchar_t* name;
    bool plain;
  };
  const Case cases[] = {
      {L"LudoraxUpdate.exe", true},
      {L"update 2.exe", true},
      {L"", false},
      {L"..", false},
      {L".", false},
      {L"..\\evil.exe", false},
      {L"sub\\update.exe", false},
      {L"sub/update.exe", false},
      {L"C:update.exe", false},
      {L"C:\\Windows\\notepad.exe", false},
      {L"update.exe:stream", false},
      {L"\\\\server\\share\\x.exe", false},
      {L"up*.exe", false},
      {L"update.exe ", false},
      {L"update.exe.", false},
      {L"line\nbreak.exe", false},
  };
  for (const Case& c : cases) EXPECT_EQ(c.plain, IsPlainFileName(c.name)) << ::testing::PrintToString(std::wstring(c.name));
}

TEST(SettingsRules, FolderOpensAsOneQuotedArgumentOfTheFullFileManagerPath) {
  EXPECT_EQ(L"\"C:\\windows\\explorer.exe\" \"C:\\Program Files\\Ludorax\\data\"",
            FolderOpenCommandLine(L"C:\\windows\\explorer.exe", L"C:\\Program Files\\Ludorax\\data"));
  // A folder that could end its argument early is not opened.
  EXPECT_EQ(L"", FolderOpenCommandLine(L"C:\\windows\\explorer.exe", L"C:\\a\" /select,C:\\b"));
  EXPECT_EQ(L"", FolderOpenCommandLine(L"C:\\windows\\explorer.exe", L""));
  EXPECT_EQ(L"", FolderOpenCommandLine(L"", L"C:\\data"));
}

}  // namespace
}  // namespace ludorax
