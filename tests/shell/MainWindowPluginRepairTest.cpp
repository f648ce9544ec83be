// A game page's missing plug-in, repaired from end to end through the main window of this
// process: the engine started as the program starts it (over the download facade, a real
// manager and the real Wendrick.dll beside this program) before the window, which scans;
// a game tab whose host's hello and page event come over the channel as a host sends them;
// the catalogue and repair_test_installer.exe from the local portal; and the reload of the
// tab read from what its host's channel is told.
#include "tests/shell/MainWindowFixture.h"

#include "DownloadFlowSupport.h"
#include "accounts/PluginRepair.h"
#include "accounts/PluginRepairConstants.h"
#include "component/DownloadConstants.h"
#include "outside/ipc/IpcConstants.h"
#include "shared/SyncMgr.h"
#include "shell/DownloadManager.h"
#include "shell/HostLauncher.h"
#include "shell/PluginRepairService.h"
#include "shell/TabConstants.h"
#include "tests/accounts/ProgIdRegistration.h"
#include "tests/shared/TempFolder.h"
#include "tests/shell/RepairTestCatalogue.h"

namespace ludorax {
namespace {

constexpr DWORD kRepairWaitMs = 60000;
constexpr int kPluginId = 7;
constexpr char kCataloguePath[] = "/api/plugins";  // the test configuration's URL 10
constexpr char kInstallerPath[] = "/files/plugin-setup.exe";


class MainWindowPluginRepairTest : public MainWindowTest {
 protected:
  // As the program: the engine starts before the main window, whose creation asks for the scan.
  void SetUp() override {
    // Channel objects of this test's own: channel 0 is the main window's, which the
    // test's host end also speaks to.
    const std::wstring suffix = L"repair" + std::to_wstring(::GetCurrentProcessId());
    ::SetEnvironmentVariableW(ipc::kNameSuffixVariable, suffix.c_str());
    ASSERT_TRUE(FileExists(GetModulePath(0) + L"\\" + kDownloadEngineFileName));
    installer_ = testing::Contents(GetModulePath(0) + L"\\repair_test_installer.exe");
    ASSERT_FALSE(installer_.empty());
    md5_ = WideToUtf8(testing::Md5Of(installer_));
    CannedReply file;
    file.contentType = "application/octet-stream";
    file.body = installer_;
    Server().SetReply(kInstallerPath, file);
    CannedReply catalogue;
    catalogue.body = testing::CatalogueReply(
        {{kPluginId, registration_.ProgId(), md5_, Server().BaseUrl() + kInstallerPath,
          testing::InstallerParameters(registration_, folder_.Write(L"plugin.dll", "MZ plug-in"), NoteFile())}});
    Server().SetReply(kCataloguePath, catalogue);

    ASSERT_TRUE(DownloadManager::Instance()->InitWith(VelPtr<IDownloadMgr2>::Share(flow_.Manager()), flow_.bench.ini,
                                                      *CSetupConf::GetInstance()));
    ASSERT_TRUE(StartPluginRepair());
    MainWindowTest::SetUp();
  }
  void TearDown() override {
    MainWindowTest::TearDown();
    StopPluginRepair();
    DownloadManager::Instance()->Shutdown();  // before the manager goes
    ::DeleteFileW((CSetupConf::GetInstance()->GetDataDir() + L"\\" + Utf8ToWide(md5_) + L".exe").c_str());
    ::SetEnvironmentVariableW(ipc::kNameSuffixVariable, nullptr);
  }

  std::wstring NoteFile() const { return folder_.File(L"note.txt"); }
  static int StateOf(int pluginId) {
    std::vector<PluginInfo> shown;
    CPluginPepair::Instance().GetShownEntries(&shown);
    for (const PluginInfo& plugin : shown)
      if (plugin.id == pluginId) return plugin.state;
    return -1;
  }

  testing::ProgIdRegistration registration_;
  TempFolder folder_;
  std::string installer_;
  std::string md5_;
  testing::FlowBench flow_;
};

TEST_F(MainWindowPluginRepairTest, AGamePagesMissingPluginIsRepairedAndItsTabReloads) {
  ASSERT_TRUE(PumpUntil([] { return CPluginPepair::Instance().GetProgress() >= kProgressFull; }, kRepairWaitMs));
  EXPECT_EQ(StateOf(kPluginId), kPluginNeedsRepair);

  // A game tab whose host (this process, for the test) has greeted over the channel.
  LogIn();
  // The window takes the login's news first (a change of user closes the tabs).
  ASSERT_TRUE(Contains(PumpRecording(
                           hwnd_, [](const std::vector<UINT>& ids) { return Contains(ids, WM_LOGIN_CHANGED); },
                           kRepairWaitMs),
                       WM_LOGIN_CHANGED));
  PumpFor(100);
  main_->SetHostStarter([](const HostCommand&) -> std::optional<StartedHost> {
    StartedHost host;
    host.process.Reset(::OpenProcess(SYNCHRONIZE, FALSE, ::GetCurrentProcessId()));
    host.processId = ::GetCurrentProcessId();
    return host;
  });
  const std::wstring gameUrl = Utf8ToWide(Server().BaseUrl()) + L"/play?gameid=5&serverid=1";
  main_->OpenTab("Game", gameUrl, kTabKindGame, true);
  ASSERT_FALSE(main_->Tabs().empty());
  const int tabId = main_->Tabs().back().tabId;
  ASSERT_GT(tabId, 0);
  HostChannel host(tabId);
  // What the host was told to load, in order.
  std::vector<std::string> loads;
  auto takeLoads = [&host, &loads] {
    const std::string navigate = std::to_string(IPC_CMD_NAVIGATE) + ":";
    for (const std::string& message : host.Take())
      if (message.rfind(navigate, 0) == 0) loads.push_back(message.substr(navigate.size()));
  };
  const std::string hello =
      std::to_string(tabId) + "," + std::to_string(static_cast<int>(reinterpret_cast<INT_PTR>(hwnd_)));
  CSyncMgr::GetInstance()->Send(0, IPC_CMD_HELLO, hello.c_str());
  ASSERT_TRUE(PumpUntil([&] { return takeLoads(), !loads.empty(); }, kRepairWaitMs));
  const std::string game = loads.front();
  EXPECT_EQ(game.rfind(WideToUtf8(gameUrl), 0), 0u) << game;

  // The game's page finds the plug-in missing: the tab shows the loading page until the
  // repair has installed it, then loads the game again.
  ASSERT_FALSE(CPluginPepair::Instance().IsInstalled(kPluginId));
  const std::string event = std::to_string(tabId) + ";_plugin;" + std::to_string(kPluginId);
  CSyncMgr::GetInstance()->Send(0, IPC_CMD_BROWSER_EVENT, event.c_str());
  ASSERT_TRUE(PumpUntil([&] { return takeLoads(), loads.size() >= 3; }, kRepairWaitMs))
      << "loads: " << loads.size() << ", state " << StateOf(kPluginId);
  EXPECT_EQ(loads, (std::vector<std::string>{game, WideToUtf8(GetLoadingPageUrl()), game}));
  EXPECT_EQ(StateOf(kPluginId), kPluginRepaired);
  EXPECT_TRUE(CPluginPepair::Instance().IsInstalled(kPluginId));
  EXPECT_EQ(Server().RequestsFor(kInstallerPath).size(), 1u);
  EXPECT_NE(testing::Contents(NoteFile()).find("/progid=" + registration_.ProgId()), std::string::npos);

  // Reloaded once: later replies for the plug-in change nothing.
  PumpFor(1000);
  takeLoads();
  EXPECT_EQ(loads.size(), 3u);
}

}  // namespace
}  // namespace ludorax
