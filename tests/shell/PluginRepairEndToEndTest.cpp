// The plug-in repair from end to end: the engine over the download facade, a real manager
// and the real Wendrick.dll beside this program, the local test server serving the
// catalogue and repair_test_installer.exe, installers run with "runas" and plug-in servers
// looked up in the prefix's registry. A window of the test stands in for the main window:
// it queues a repair again when an installer's download has ended, as the main window does.
#include "tests/fixtures/LocalTestServer.h"  // winsock2 before windows.h

#include <gtest/gtest.h>

#include <atomic>
#include <sstream>
#include <string>
#include <vector>

#include "DownloadFlowSupport.h"
#include "accounts/PluginRepair.h"
#include "accounts/PluginRepairConstants.h"
#include "component/DownloadConstants.h"
#include "shared/Holders.h"
#include "shared/SetupConf.h"
#include "shared/SetupConfConstants.h"
#include "shared/SystemHelpers.h"
#include "shared/TextHelpers.h"
#include "shared/WindowHolder.h"
#include "shell/DownloadManager.h"
#include "shell/PluginRepairService.h"
#include "tests/accounts/ProgIdRegistration.h"
#include "tests/shared/MessagePump.h"
#include "tests/shared/TempFolder.h"
#include "tests/shell/RepairTestCatalogue.h"

namespace ludorax {
namespace {

using testing::CannedReply;
using testing::LocalTestServer;
using testing::ProgIdRegistration;
using testing::PumpFor;
using testing::PumpUntil;

constexpr UINT kRepaired = WM_APP + 31;
constexpr DWORD kWaitMs = 30000;


// The main window's part: an ended download queues the repair again while the plug-in is
// still missing; every reply is written down.
class MainWindowStandIn {
 public:
  explicit MainWindowStandIn(CPluginPepair& engine) : engine_(engine) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = &MainWindowStandIn::Proc;
    windowClass.hInstance = ::GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"LudoraxRepairMainStandIn";
    ::RegisterClassW(&windowClass);
    window_.Reset(::CreateWindowExW(0, windowClass.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                    windowClass.hInstance, this));
  }
  HWND Handle() const { return window_.Get(); }
  size_t Finals(int pluginId) const {
    size_t count = 0;
    for (const auto& [stage, id] : replies)
      if (id == pluginId && stage == kRepairReplyEnded) ++count;
    return count;
  }

  std::vector<std::pair<WPARAM, int>> replies;

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE)
      ::SetWindowLongPtrW(hwnd, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
    auto* self = reinterpret_cast<MainWindowStandIn*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!self || message != kRepaired) return ::DefWindowProcW(hwnd, message, wParam, lParam);
    const int pluginId = static_cast<int>(lParam);
    self->replies.emplace_back(wParam, pluginId);
    if (wParam == kRepairReplyDownloadEnded && !self->engine_.IsInstalled(pluginId))
      self->engine_.QueueRepair(pluginId, hwnd, kRepaired);
    return 0;
  }

  CPluginPepair& engine_;
  UniqueWindow window_;
};

class PluginRepairEndToEnd : public ::testing::Test {
 protected:
  PluginRepairEndToEnd()
      : settings_(SetupConfPlaces{program_.File(L"VxLudorax.exe"), user_.Path(), L"Software\\LudoraxTests\\NoRun"}) {
    settings_.SetValue(kSetupDataDir, data_.Path().c_str());
    server_.Start();
    installer_ = testing::Contents(GetModulePath(0) + L"\\repair_test_installer.exe");
    CannedReply file;
    file.contentType = "application/octet-stream";
    file.body = installer_;
    server_.SetReply("/files/installer.exe", file);
    serverFile_ = data_.Write(L"plugin.dll", "MZ plug-in");
  }
  ~PluginRepairEndToEnd() override {
    engine_.Stop();
    facade_.Shutdown();
  }

  void SetUp() override {
    ASSERT_TRUE(FileExists(GetModulePath(0) + L"\\" + kDownloadEngineFileName));
    ASSERT_FALSE(installer_.empty());
    ASSERT_TRUE(facade_.InitWith(VelPtr<IDownloadMgr2>::Share(flow_.Manager()), flow_.bench.ini, settings_));
  }

  struct Plugin {
    int id;
    const ProgIdRegistration* reg;
    std::string hash;       // "" the installer's
    std::string path;       // of the installer on the server
    std::string arguments;  // besides the registration and the note
  };
  void ServeCatalogue(const std::vector<Plugin>& plugins) {
    std::vector<testing::CatalogueEntry> entries;
    for (const Plugin& p : plugins) {
      entries.push_back({p.id, p.reg->ProgId(), p.hash.empty() ? WideToUtf8(testing::Md5Of(installer_)) : p.hash,
                         server_.BaseUrl() + p.path,
                         testing::InstallerParameters(*p.reg, serverFile_, NoteFile(p.id), p.arguments)});
    }
    CannedReply catalogue;
    catalogue.body = testing::CatalogueReply(entries);
    server_.SetReply("/plugins", catalogue);
  }
  void Start() {
    PluginRepairServices services = PluginRepairServices::ForThisProgram();
    services.downloads = &downloads_;
    services.settings = &settings_;
    services.catalogueUrl = server_.BaseUrlW() + L"/plugins";
    services.progressChanged = [this](int progress) { scanned_ = progress >= kProgressFull; };
    ASSERT_TRUE(engine_.Start(std::move(services)));
    engine_.Scan();
    ASSERT_TRUE(PumpUntil([&] { return scanned_.load(); }, kWaitMs));
  }
  std::wstring NoteFile(int id) { return data_.File((L"note" + std::to_wstring(id) + L".txt").c_str()); }
  std::vector<std::string> Notes(int id) {
    std::istringstream in(testing::Contents(NoteFile(id)));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  int StateOf(int id) {
    std::vector<PluginInfo> shown;
    engine_.GetShownEntries(&shown);
    for (const PluginInfo& p : shown)
      if (p.id == id) return p.state;
    return -1;
  }
  std::wstring InstallerPath(const std::string& hash) {
    return data_.File((std::wstring(hash.begin(), hash.end()) + L".exe").c_str());
  }

  TempFolder program_, user_, data_;
  CSetupConf settings_;
  LocalTestServer server_;
  std::string installer_;
  std::wstring serverFile_;
  testing::FlowBench flow_;
  DownloadManager facade_;
  FacadePluginDownloads downloads_{facade_};
  std::atomic<bool> scanned_{false};
  CPluginPepair engine_;
  MainWindowStandIn main_{engine_};
};

TEST_F(PluginRepairEndToEnd, MissingPluginIsDownloadedCheckedInstalledAndStored) {
  ProgIdRegistration reg;
  ServeCatalogue({{1, &reg, "", "/files/installer.exe", ""}});
  Start();
  ASSERT_FALSE(engine_.IsInstalled(1));
  engine_.QueueRepair(1, main_.Handle(), kRepaired);
  ASSERT_TRUE(PumpUntil([&] { return main_.Finals(1) == 1; }, kWaitMs));

  EXPECT_EQ(main_.replies, (std::vector<std::pair<WPARAM, int>>{{kRepairReplyDownloadEnded, 1}, {kRepairReplyEnded, 1}}));
  EXPECT_EQ(StateOf(1), kPluginRepaired);
  EXPECT_TRUE(engine_.IsInstalled(1));
  const std::string md5 = WideToUtf8(testing::Md5Of(installer_));
  EXPECT_EQ(testing::Contents(InstallerPath(md5)), installer_);
  const std::vector<std::string> notes = Notes(1);
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_NE(notes[0].find("/progid=" + reg.ProgId() + " /clsid="), std::string::npos) << notes[0];
  EXPECT_EQ(server_.RequestsFor("/files/installer.exe").size(), 1u);
  CSetupConf reloaded(SetupConfPlaces{program_.File(L"VxLudorax.exe"), user_.Path(), L"Software\\LudoraxTests\\NoRun"});
  reloaded.Load();
  ASSERT_EQ(reloaded.GetPlugins().count(1), 1u);
  EXPECT_EQ(reloaded.GetPlugins().at(1).fileHash, md5);
}

TEST_F(PluginRepairEndToEnd, InstallerWithAnotherDigestIsNeverRun) {
  ProgIdRegistration reg;
  const std::string expected = WideToUtf8(testing::Md5Of("some other installer"));
  ServeCatalogue({{1, &reg, expected, "/files/installer.exe", ""}});
  Start();
  engine_.QueueRepair(1, main_.Handle(), kRepaired);
  ASSERT_TRUE(PumpUntil([&] { return main_.Finals(1) == 1; }, kWaitMs));
  PumpFor(1000);
  EXPECT_EQ(main_.Finals(1), 1u);
  EXPECT_EQ(StateOf(1), kPluginRepairFailed);
  EXPECT_TRUE(Notes(1).empty());
  EXPECT_FALSE(FileExists(InstallerPath(expected)));
  EXPECT_FALSE(engine_.IsInstalled(1));
}

TEST_F(PluginRepairEndToEnd, MissingInstallerAndInstallerThatRegistersNothingAreTriedOnce) {
  ProgIdRegistration missing, nothing;
  ServeCatalogue({{1, &missing, WideToUtf8(testing::Md5Of("gone")), "/files/gone.exe", ""},
                  {2, &nothing, "", "/files/installer.exe", "/none"}});
  Start();
  engine_.QueueRepair(1, main_.Handle(), kRepaired);
  engine_.QueueRepair(2, main_.Handle(), kRepaired);
  ASSERT_TRUE(PumpUntil([&] { return main_.Finals(1) == 1 && main_.Finals(2) == 1; }, kWaitMs));
  const size_t fetches = server_.RequestsFor("/files/gone.exe").size();
  PumpFor(3000);
  EXPECT_EQ(main_.replies.size(), 4u);  // each: its download's end, then its final reply
  EXPECT_EQ(server_.RequestsFor("/files/gone.exe").size(), fetches);
  EXPECT_EQ(server_.RequestsFor("/files/installer.exe").size(), 1u);
  EXPECT_EQ(Notes(2).size(), 1u);
  EXPECT_EQ(StateOf(1), kPluginRepairFailed);
  EXPECT_EQ(StateOf(2), kPluginRepaired);  // it ran; the server is still missing
  EXPECT_FALSE(engine_.IsInstalled(2));
}

TEST_F(PluginRepairEndToEnd, StopDoesNotWaitForARunningInstaller) {
  ProgIdRegistration reg;
  ServeCatalogue({{1, &reg, "", "/files/installer.exe", "/wait"}});
  Start();
  engine_.QueueRepair(1, main_.Handle(), kRepaired);
  ASSERT_TRUE(PumpUntil([&] { return !Notes(1).empty(); }, kWaitMs));
  const ULONGLONG start = ::GetTickCount64();
  engine_.Stop();
  EXPECT_LT(::GetTickCount64() - start, 5000u);
  // The installer runs on unwatched; the test ends it.
  const DWORD pid = static_cast<DWORD>(std::stoul(Notes(1)[0]));
  UniqueHandle process(::OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, pid));
  ASSERT_TRUE(process);
  ::TerminateProcess(process.Get(), 0);
  ::WaitForSingleObject(process.Get(), 5000);
}

}  // namespace
}  // namespace ludorax
