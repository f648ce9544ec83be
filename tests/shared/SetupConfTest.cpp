// The settings store: defaults, setup.xml load and save, listeners, hot keys, the Run value
// and Config.ini's channel, each against a folder and a Run key of the test's own.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "shared/FileContents.h"
#include "shared/Holders.h"
#include "shared/SetupConf.h"
#include "tests/shared/TempFolder.h"

using namespace ludorax;

namespace {

std::string ReadText(const std::wstring& path) {
  std::string bytes;
  return ReadWholeFile(path, 1 << 20, &bytes) ? bytes : "<missing>";
}

class SetupConfTest : public ::testing::Test {
 protected:
  SetupConfTest() : runKey_(L"Software\\LudoraxTests\\Run" + std::to_wstring(::GetCurrentProcessId())) {
    UniqueRegKey key;
    ::RegCreateKeyExW(HKEY_CURRENT_USER, runKey_.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, key.Put(), nullptr);
  }
  ~SetupConfTest() override {
    ::RegDeleteKeyW(HKEY_CURRENT_USER, runKey_.c_str());
    ::RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\LudoraxTests");  // fails while another run uses it
    ::RemoveDirectoryW(program_.File(L"data").c_str());
  }

  SetupConfPlaces Places() const { return {ExePath(), user_.Path(), runKey_}; }
  std::wstring ExePath() const { return program_.File(L"VxLudorax.exe"); }
  std::unique_ptr<CSetupConf> Loaded() const {
    auto conf = std::make_unique<CSetupConf>(Places());
    conf->Load();
    return conf;
  }
  std::wstring RunValue() const {
    wchar_t value[512] = {};
    DWORD size = sizeof(value) - sizeof(wchar_t);
    if (::RegGetValueW(HKEY_CURRENT_USER, runKey_.c_str(), kRunValueName, RRF_RT_REG_SZ, nullptr, value, &size) !=
        ERROR_SUCCESS)
      return L"<none>";
    return value;
  }

  TempFolder program_;
  TempFolder user_;
  std::wstring runKey_;
};

class RecordingListener : public ISetupConfListener {
 public:
  explicit RecordingListener(CSetupConf* conf) : conf_(conf) {}
  void OnChanged(int key, const std::wstring& value) override {
    changes.push_back(std::to_wstring(key) + L"=" + value);
    seenBefore = conf_->GetValueByName(CSetupConf::GetKeyName(key));  // calls back in: no deadlock
  }
  bool GetDefault(int, std::wstring* value) override {
    *value = L"listener default";
    return overrideDefault;
  }
  bool GetValue(int, std::wstring* value) override {
    *value = L"listener value";
    return overrideValue;
  }
  std::vector<std::wstring> changes;
  std::wstring seenBefore;
  bool overrideDefault = false;
  bool overrideValue = false;

 private:
  CSetupConf* conf_;
};

}  // namespace

TEST_F(SetupConfTest, WithoutAFileEveryKeyAnswersItsDefault) {
  auto conf = Loaded();
  struct Case {
    int key;
    std::wstring expected;
  } cases[] = {
      {kSetupDataDir, program_.File(L"data")}, {kSetupChannel, L"1"},           {kSetupAutostart, L"0"},
      {kSetupAutoGame, L"0"},                  {kSetupQuitMini, L"1"},          {kSetupQuitExit, L"0"},
      {kSetupBossKey, L"Ctrl+R"},              {kSetupSilentKey, L"F6"},        {kSetupFullScreenKey, L"F11"},
      {kSetupPrintScreenKey, L"Ctrl+Alt+C"},   {kSetupUpdate, L""},             {kSetupDownloadDir, program_.File(L"data")},
      {kSetupSpeed1, L"1"},                    {kSetupSpeed2, L"0"},            {kSetupSpeed3, L"0"},
      {kSetupSpeedLimit, L"0"},                {kSetupDownAutoOpen, L"1"},      {kSetupVersionHint, L"0"},
      {kSetupKeyCount, L""},                   {-1, L""},
  };
  for (const Case& c : cases) EXPECT_EQ(conf->GetValue(c.key), c.expected) << c.key;
  EXPECT_EQ(conf->GetValue(kSetupPcid).size(), 32u);
  EXPECT_EQ(::GetFileAttributesW(program_.File(L"data").c_str()) & FILE_ATTRIBUTE_DIRECTORY,
            DWORD(FILE_ATTRIBUTE_DIRECTORY));  // the data folder's default creates it
  // The hot-key items exist in memory with their current texts.
  EXPECT_EQ(conf->GetValueByName(L"bosskey"), L"Ctrl+R");
  EXPECT_EQ(conf->GetValueByName(L"nosuchitem"), L"");
  EXPECT_EQ(CSetupConf::GetKeyIndex(L"speedlimit"), kSetupSpeedLimit);
  EXPECT_EQ(CSetupConf::GetKeyIndex(L"SpeedLimit"), 0);
  EXPECT_EQ(CSetupConf::GetKeyName(kSetupKeyCount), L"");
}

TEST_F(SetupConfTest, ABrokenFileGivesTheDefaults) {
  for (const char* broken : {"<SETUPCONFIG><item name=\"quitmini\" value=\"0\">", "not xml at all", ""}) {
    user_.Write(L"setup.xml", broken);
    auto conf = Loaded();
    EXPECT_EQ(conf->GetValue(kSetupQuitMini), L"1") << broken;
    EXPECT_EQ(conf->GetValue(kSetupBossKey), L"Ctrl+R") << broken;
  }
}

TEST_F(SetupConfTest, SaveAndLoadRoundTripEveryKeyItemHotKeyAndPlugin) {
  auto conf = Loaded();
  for (int key = kSetupAutoGame; key < kSetupKeyCount; ++key) {
    if (key == kSetupAutostart) continue;
    conf->SetValue(key, (L"v" + std::to_wstring(key) + L" <&\"'>").c_str());
  }
  conf->SetValue(kSetupBossKey, L"Ctrl+Alt+B");
  conf->SetValue(kSetupPcid, L"0123456789abcdef0123456789abcdef");
  conf->SetValue(kSetupChannel, L"77");
  conf->SetValueByName(L"adtime", L"1700000000");
  conf->SetValueByName(L"adid", L"");
  PluginInfo flash;
  flash.id = 3;
  flash.fileHash = "0cc175b9c0f1b6a831c399e269772661";
  flash.version = "32.0.0.465";
  flash.status = 2;
  flash.name = "not persisted";
  conf->SetPlugin(flash);
  PluginInfo other;
  other.id = -1;
  conf->SetPlugin(other);
  ASSERT_TRUE(conf->Save());

  auto again = Loaded();
  for (int key = 0; key < kSetupKeyCount; ++key) EXPECT_EQ(again->GetValue(key), conf->GetValue(key)) << key;
  EXPECT_EQ(again->GetValueByName(L"adtime"), L"1700000000");
  EXPECT_EQ(again->GetHotKeyName(MOD_CONTROL | MOD_ALT, 'B'), L"box_bosskey");
  auto plugins = again->GetPlugins();
  ASSERT_EQ(plugins.size(), 2u);
  EXPECT_EQ(plugins[3].fileHash, flash.fileHash);
  EXPECT_EQ(plugins[3].version, flash.version);
  EXPECT_EQ(plugins[3].status, 2);
  EXPECT_EQ(plugins[3].name, "");

  std::string text = ReadText(user_.File(L"setup.xml"));
  EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"gb2312\" ?>\n<SETUPCONFIG>\n", 0), 0u) << text;
  EXPECT_LT(text.find("<plugin id=\"3\" hash=\"0cc175b9c0f1b6a831c399e269772661\" ver=\"32.0.0.465\" status=\"2\" />"),
            text.find("<item "));
  EXPECT_LT(text.find("<plugin id=\"-1\""), text.find("<plugin id=\"3\""));
  EXPECT_NE(text.find("    <item name=\"adid\" value=\"\" />"), std::string::npos) << text;
  EXPECT_EQ(text.find("default"), std::string::npos);
  EXPECT_EQ(ReadText(user_.File(L"setup.xml.new")), "<missing>");
}

TEST_F(SetupConfTest, ReadsItemsDefaultsAndPluginsAsWritten) {
  user_.Write(L"setup.xml",
              "<?xml version=\"1.0\" encoding=\"gb2312\" ?>\n<ANYROOT>\n"
              "<item name=\"quitmini\" value=\"\" />\n"
              "<item name=\"adtick\" value=\"\" default=\"5\" />\n"
              "<item value=\"nameless\" />\n"
              "<item name=\"speed1\" value=\"first\" /><item name=\"speed1\" value=\"second\" />\n"
              "<plugin id=\"7\" status=\"x\" /><plugin id=\"7\" hash=\"later\" />\n"
              "<plugin id=\"abc\" ver=\"1.0\" />\n"
              "</ANYROOT>");
  auto conf = Loaded();
  EXPECT_EQ(conf->GetValue(kSetupQuitMini), L"1");  // stored empty: the default
  EXPECT_FALSE(conf->IsQuitOnClose());
  EXPECT_EQ(conf->GetValueByName(L"adtick"), L"5");
  EXPECT_EQ(conf->GetValue(kSetupSpeed1), L"first");
  auto plugins = conf->GetPlugins();
  ASSERT_EQ(plugins.size(), 2u);
  EXPECT_EQ(plugins[7].status, 0);
  EXPECT_EQ(plugins[7].fileHash, "");
  EXPECT_EQ(plugins[0].version, "1.0");
}

TEST_F(SetupConfTest, ReadsBesideTheProgramWhenTheUserHasNoFile) {
  program_.Write(L"setup.xml", "<SETUPCONFIG><item name=\"speedlimit\" value=\"300\" /></SETUPCONFIG>");
  auto conf = Loaded();
  EXPECT_EQ(conf->ReadPath(), program_.File(L"setup.xml"));
  EXPECT_EQ(conf->GetValue(kSetupSpeedLimit), L"300");
  // Saving goes to the user's folder, and from then on that file is read.
  ASSERT_TRUE(conf->Save());
  EXPECT_EQ(Loaded()->ReadPath(), user_.File(L"setup.xml"));

  // A user folder that cannot be made falls back to the program's folder.
  SetupConfPlaces places = Places();
  places.userDataFolder = user_.File(L"setup.xml") + L"\\sub";  // below a file
  CSetupConf fallback(places);
  EXPECT_EQ(fallback.WritePath(), program_.File(L"setup.xml"));
}

TEST_F(SetupConfTest, ListenersTakeOverOneKey) {
  auto conf = Loaded();
  auto listener = std::make_shared<RecordingListener>(conf.get());
  EXPECT_TRUE(conf->AddListener(kSetupSpeedLimit, listener));
  EXPECT_FALSE(conf->AddListener(kSetupKeyCount, listener));
  EXPECT_TRUE(conf->AddListener(kSetupSpeedLimit, std::make_shared<RecordingListener>(conf.get())));  // ignored

  conf->SetValue(kSetupSpeedLimit, L"100");
  conf->SetValue(kSetupSpeedLimit, L"200");
  conf->SetValue(kSetupSpeed1, L"0");  // another key: not this listener's
  EXPECT_EQ(listener->changes, (std::vector<std::wstring>{L"16=100", L"16=200"}));
  EXPECT_EQ(listener->seenBefore, L"100");  // told before the value is stored
  EXPECT_EQ(conf->GetValue(kSetupSpeedLimit), L"200");

  listener->overrideDefault = true;
  EXPECT_EQ(conf->GetDefault(kSetupSpeedLimit), L"listener default");
  listener->overrideValue = true;
  EXPECT_EQ(conf->GetValue(kSetupSpeedLimit), L"listener value");
}

TEST_F(SetupConfTest, ValuesByNameAndQuitOnClose) {
  auto conf = Loaded();
  conf->SetValue(kSetupUpdate, nullptr);
  EXPECT_EQ(conf->GetValue(kSetupUpdate), L"");
  conf->SetValueByName(L"adid", L"42");
  conf->SetValueByName(L"adid", nullptr);
  EXPECT_EQ(conf->GetValueByName(L"adid"), L"");
  EXPECT_FALSE(conf->SetValue(kSetupKeyCount, L"x"));

  struct Case {
    const wchar_t* quitmini;
    bool quits;
  } cases[] = {{L"1", false}, {L"0", true}, {L"", false}, {L"yes", true}, {L" 1", true}};
  for (const Case& c : cases) {
    conf->SetValue(kSetupQuitMini, c.quitmini);
    EXPECT_EQ(conf->IsQuitOnClose(), c.quits) << c.quitmini;
  }
}

TEST_F(SetupConfTest, ParsesHotKeyTexts) {
  struct Case {
    const wchar_t* text;
    UINT modifiers, key;
  } cases[] = {
      {L"Ctrl+Alt+C", MOD_CONTROL | MOD_ALT, 'C'},
      {L"F11", 0, VK_F11},
      {L"Ctrl+R", MOD_CONTROL, 'R'},
      {L"Ctrl+r", MOD_CONTROL, 'R'},  // a lower-case letter is its letter key, not F3
      {L"Alt+Space", MOD_ALT, VK_SPACE},
      {L"NUMPAD/", 0, VK_DIVIDE},
      {L"NUMPAD.", 0, VK_DECIMAL},
      {L"Ctrl+Del+F1", MOD_CONTROL, VK_F1},  // the last key wins
      {L"ctrl+R", 0, 'R'},                   // names are case-sensitive
      {L"Ctrl+Averyveryverylongpiece", MOD_CONTROL, 'A'},
      {L"Alt+5", MOD_ALT, '5'},
      {L"", 0, 0},
  };
  for (const Case& c : cases) {
    ParsedHotKey parsed = ParseHotKeyText(c.text);
    EXPECT_EQ(parsed.modifiers, c.modifiers) << c.text;
    EXPECT_EQ(parsed.key, c.key) << c.text;
  }
}

TEST_F(SetupConfTest, HotKeysRegisterOnTheWindowAndFollowTheirSetting) {
  auto conf = Loaded();
  HWND window = ::CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
  ASSERT_TRUE(window);
  conf->SetValue(kSetupBossKey, L"Ctrl+Alt+F9");  // before the window: only remembered
  EXPECT_FALSE(conf->IsHotKeyRegistered(kSetupBossKey));
  conf->RegisterHotKeys(window);
  EXPECT_FALSE(conf->IsHotKeyRegistered(kSetupKeyCount));
  bool registered = conf->IsHotKeyRegistered(kSetupBossKey);
  EXPECT_EQ(conf->GetHotKeyName(MOD_CONTROL | MOD_ALT, VK_F9), L"box_bosskey");
  EXPECT_EQ(conf->IsHotKeyUsable(L"Ctrl+Alt+F9", L"bosskey"), registered);

  conf->SetValue(kSetupBossKey, L"Ctrl+Alt+F10");
  EXPECT_EQ(conf->GetHotKeyName(MOD_CONTROL | MOD_ALT, VK_F10), L"box_bosskey");
  EXPECT_EQ(conf->GetHotKeyName(MOD_CONTROL | MOD_ALT, VK_F9), L"");
  if (registered) {
    EXPECT_TRUE(conf->IsHotKeyRegistered(kSetupBossKey));
    // The old combination is free again, the new one is taken.
    EXPECT_TRUE(::RegisterHotKey(window, 0x3000, MOD_CONTROL | MOD_ALT, VK_F9));
    ::UnregisterHotKey(window, 0x3000);
    EXPECT_FALSE(::RegisterHotKey(window, 0x3001, MOD_CONTROL | MOD_ALT, VK_F10));
  }
  conf.reset();  // unregisters before the window goes
  ::DestroyWindow(window);
}

TEST_F(SetupConfTest, AutostartWritesAndDeletesTheRunValue) {
  auto conf = Loaded();
  conf->SetValue(kSetupAutostart, L"1");
  EXPECT_EQ(RunValue(), L"\"" + ExePath() + L"\" --from=3");
  EXPECT_EQ(conf->GetDefault(kSetupAutostart), L"1");
  conf->SetValue(kSetupAutostart, L"0");
  EXPECT_EQ(RunValue(), L"<none>");
  EXPECT_EQ(conf->GetDefault(kSetupAutostart), L"0");

  // A value that older versions wrote, unquoted and in other case, still counts.
  std::wstring legacy = ExePath() + L" --FROM=3";
  ::CharUpperBuffW(legacy.data(), DWORD(legacy.size()));
  ::RegSetKeyValueW(HKEY_CURRENT_USER, runKey_.c_str(), kRunValueName, REG_SZ, legacy.c_str(),
                    DWORD((legacy.size() + 1) * sizeof(wchar_t)));
  EXPECT_EQ(conf->GetDefault(kSetupAutostart), L"1");
}

TEST_F(SetupConfTest, ChannelComesFromConfigIniBesideTheProgram) {
  program_.Write(L"Config.ini", "[AppInfo]\r\nVerExt=partner42\r\n");
  auto conf = Loaded();
  EXPECT_EQ(conf->GetValue(kSetupChannel), L"partner42");
  conf->SetChannel(L"from-command-line");
  EXPECT_EQ(conf->GetChannel(), L"from-command-line");
  EXPECT_EQ(conf->GetValue(kSetupChannel), L"partner42");  // the launch channel is another thing
}

TEST_F(SetupConfTest, ThreadsShareTheStore) {
  auto conf = Loaded();
  std::atomic<bool> failed = false;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 300; ++i) {
        std::wstring name = L"t" + std::to_wstring(t);
        conf->SetValueByName(name, std::to_wstring(i).c_str());
        if (conf->GetValueByName(name) != std::to_wstring(i)) failed = true;
        conf->GetValue(kSetupSpeedLimit);
        PluginInfo p;
        p.id = t * 1000 + i;
        conf->SetPlugin(p);
        if (i % 100 == 0) conf->Save();
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_FALSE(failed);
  ASSERT_TRUE(conf->Save());
  auto again = Loaded();
  EXPECT_EQ(again->GetPlugins().size(), 1200u);
  EXPECT_EQ(again->GetValueByName(L"t3"), L"299");
}
