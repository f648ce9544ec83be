// The plug-in repair engine over stand-ins: a catalogue given as text, downloads that are
// written down (and "finish" when a test writes the file), servers that exist when a test
// says so, installers that only note their run, and a settings store of its own.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "accounts/PluginRepair.h"
#include "accounts/PluginRepairConstants.h"
#include "shared/Md5.h"
#include "shared/SetupConf.h"
#include "shared/SetupConfConstants.h"
#include "tests/shared/MessagePump.h"
#include "tests/shared/TempFolder.h"
#include "tests/shell/PostedTextReceiver.h"

namespace ludorax {
namespace {

using testing::PostedTextReceiver;
using testing::PumpFor;
using testing::PumpUntil;

constexpr UINT kReply = WM_APP + 31;
constexpr UINT kOtherReply = WM_APP + 32;
constexpr DWORD kWaitMs = 10000;

// The installer bytes of plug-in n, and their digest.
std::string InstallerBytes(int n) { return "MZ installer of plug-in " + std::to_string(n); }
std::string DigestOf(const std::string& bytes) {
  char hex[kMd5HexBufferSize];
  Md5OfBuffer(bytes.data(), bytes.size(), hex);
  return hex;
}

struct Listed {
  int id;
  bool shown;
  std::string hash;  // empty: the digest of InstallerBytes(id)
  std::string version = "1.0";
};

std::string CatalogueJson(const std::vector<Listed>& plugins) {
  std::string json = "{\"code\":\"0\",\"data\":[";
  for (size_t i = 0; i < plugins.size(); ++i) {
    const Listed& p = plugins[i];
    const std::string id = std::to_string(p.id);
    json += (i ? "," : "") + std::string("{\"id\":\"") + id + "\",\"is_show\":\"" + (p.shown ? "1" : "0") +
            "\",\"file_size\":\"0\",\"name\":\"P" + id + "\",\"file_hash\":\"" + (p.hash.empty() ? DigestOf(InstallerBytes(p.id)) : p.hash) +
            "\",\"registry\":\"Test.Plugin" + id + "\",\"file_uri\":\"http://127.0.0.1/p" + id +
            ".exe\",\"version\":\"" + p.version + "\",\"user_install\":\"/S /id=" + id + "\"}";
  }
  return json + "]}";
}

class StandInDownloads : public IPluginDownloads {
 public:
  struct Added {
    std::wstring url, md5, path;
    PluginDownloadTarget target;
  };
  uint32_t AddTask(const std::wstring& url, const std::wstring& md5, const std::wstring& path,
                   const PluginDownloadTarget& target, std::stop_token) override {
    std::lock_guard<std::mutex> hold(lock);
    added.push_back({url, md5, path, target});
    running.insert(nextId);
    return nextId++;
  }
  void Prefetch(const std::wstring& url, const std::wstring& md5, const std::wstring& path, std::stop_token) override {
    std::lock_guard<std::mutex> hold(lock);
    prefetched.push_back({url, md5, path, {}});
  }
  bool IsTaskRunning(uint32_t taskId, std::stop_token) override {
    std::lock_guard<std::mutex> hold(lock);
    return running.count(taskId) != 0;
  }
  // The task ends; with bytes, its file is written first.
  void End(uint32_t taskId, const std::string* bytes, const TempFolder& folder) {
    std::lock_guard<std::mutex> hold(lock);
    if (bytes) {
      const std::wstring& path = added.at(taskId - 1).path;
      folder.Write(path.substr(folder.Path().size() + 1).c_str(), *bytes);
    }
    running.erase(taskId);
  }
  size_t AddedCount() {
    std::lock_guard<std::mutex> hold(lock);
    return added.size();
  }

  std::mutex lock;
  std::vector<Added> added;  // task id n is added[n - 1]
  std::vector<Added> prefetched;
  std::set<uint32_t> running;
  uint32_t nextId = 1;
};

class PluginRepair : public ::testing::Test {
 protected:
  PluginRepair() : settings_(SetupConfPlaces{program_.File(L"VxLudorax.exe"), user_.Path(), L"Software\\LudoraxTests\\NoRun"}) {
    settings_.SetValue(kSetupDataDir, data_.Path().c_str());
    fetchGate_.Reset(::CreateEventW(nullptr, TRUE, TRUE, nullptr));
  }
  ~PluginRepair() override { engine_.Stop(); }

  void Start() {
    PluginRepairServices services;
    services.downloads = &downloads_;
    services.settings = &settings_;
    services.catalogueUrl = L"http://127.0.0.1/catalogue";
    services.fetch = [this](const std::wstring&, std::string* reply) {
      ::WaitForSingleObject(fetchGate_.Get(), kWaitMs);
      std::lock_guard<std::mutex> hold(lock_);
      *reply = catalogue_;
      return fetchWorks_;
    };
    services.browserCache = [this](bool remove) {
      std::lock_guard<std::mutex> hold(lock_);
      if (remove) ++cacheCleanings_;
      return cacheBytes_;
    };
    services.serverExists = [this](const std::string& progId) {
      std::lock_guard<std::mutex> hold(lock_);
      return installed_.count(progId) != 0;
    };
    services.runInstaller = [this](const std::wstring& program, const std::wstring& parameters, HANDLE stop) {
      {
        std::lock_guard<std::mutex> hold(lock_);
        runs_.push_back(program + L" " + parameters);
        if (!installerStarts_) return ElevatedRun::kNotStarted;
        // The parameters are "/S /id=<n>".
        installed_.insert("Test.Plugin" + std::to_string(_wtoi(parameters.c_str() + 7)));
      }
      if (installerWaits_) return ::WaitForSingleObject(stop, INFINITE) == WAIT_OBJECT_0 ? ElevatedRun::kStopped
                                                                                         : ElevatedRun::kEnded;
      return ElevatedRun::kEnded;
    };
    services.progressChanged = [this](int progress) {
      std::lock_guard<std::mutex> hold(lock_);
      progressSteps_.push_back(progress);
    };
    ASSERT_TRUE(engine_.Start(std::move(services)));
  }

  void SetCatalogue(const std::vector<Listed>& plugins) {
    std::lock_guard<std::mutex> hold(lock_);
    catalogue_ = CatalogueJson(plugins);
  }
  void Install(int id) {
    std::lock_guard<std::mutex> hold(lock_);
    installed_.insert("Test.Plugin" + std::to_string(id));
  }
  void StoreRecord(int id, const std::string& hash, const std::string& version = "1.0") {
    PluginInfo stored;
    stored.id = id;
    stored.fileHash = hash.empty() ? DigestOf(InstallerBytes(id)) : hash;
    stored.version = version;
    settings_.SetPlugin(stored);
  }
  std::vector<int> Progress() {
    std::lock_guard<std::mutex> hold(lock_);
    return progressSteps_;
  }
  std::vector<std::wstring> Runs() {
    std::lock_guard<std::mutex> hold(lock_);
    return runs_;
  }
  bool ScanOnce() {
    {
      std::lock_guard<std::mutex> hold(lock_);
      progressSteps_.clear();
    }
    engine_.Scan();
    return PumpUntil([&] { const auto p = Progress(); return !p.empty() && p.back() == kProgressFull; }, kWaitMs);
  }
  std::map<int, int> States() {
    std::vector<PluginInfo> shown;
    engine_.GetShownEntries(&shown);
    std::map<int, int> states;
    for (const PluginInfo& p : shown) states[p.id] = p.state;
    return states;
  }
  int StateOf(int id) { return States()[id]; }
  bool WaitForState(int id, int state) { return PumpUntil([&] { return StateOf(id) == state; }, kWaitMs); }
  std::wstring InstallerPath(int id) { return data_.File((Utf8Digest(id) + L".exe").c_str()); }
  static std::wstring Utf8Digest(int id) {
    const std::string hex = DigestOf(InstallerBytes(id));
    return std::wstring(hex.begin(), hex.end());
  }

  TempFolder program_, user_, data_;
  CSetupConf settings_;
  StandInDownloads downloads_;
  CPluginPepair engine_;
  PostedTextReceiver replies_{false};
  UniqueHandle fetchGate_;  // the catalogue fetch waits while it is reset
  std::mutex lock_;
  std::string catalogue_;
  bool fetchWorks_ = true;
  uint64_t cacheBytes_ = 4096;
  int cacheCleanings_ = 0;
  std::set<std::string> installed_;
  std::vector<std::wstring> runs_;
  bool installerStarts_ = true;
  bool installerWaits_ = false;
  std::vector<int> progressSteps_;
};

TEST_F(PluginRepair, ScanStatesFollowCatalogueStoreAndServers) {
  const std::string oldHash(32, 'a');
  struct Row {
    const char* name;
    std::vector<Listed> catalogue;
    std::vector<std::pair<int, std::string>> stored;  // id, hash ("" the catalogue's)
    std::vector<int> installed;
    uint64_t cacheBytes;
    std::map<int, int> states;  // shown rows
  } rows[] = {
      {"nothing stored: every plug-in needs repair", {{1, true, ""}, {2, true, ""}}, {}, {1, 2}, 10,
       {{0, kPluginNeedsRepair}, {1, kPluginNeedsRepair}, {2, kPluginNeedsRepair}}},
      {"stored, same hash, server present: fine", {{1, true, ""}}, {{1, ""}}, {1}, 10,
       {{0, kPluginNeedsRepair}, {1, kPluginFine}}},
      {"changed hash: needs repair although the server exists", {{1, true, ""}}, {{1, oldHash}}, {1}, 10,
       {{0, kPluginNeedsRepair}, {1, kPluginNeedsRepair}}},
      {"stored and same hash, server missing", {{1, true, ""}}, {{1, ""}}, {}, 10,
       {{0, kPluginNeedsRepair}, {1, kPluginNeedsRepair}}},
      {"empty browser cache is fine; unshown plug-ins have no row", {{1, false, ""}}, {}, {}, 0,
       {{0, kPluginFine}}},
  };
  for (const Row& row : rows) {
    CPluginPepair engine;
    TempFolder user;
    CSetupConf settings(SetupConfPlaces{program_.File(L"VxLudorax.exe"), user.Path(), L"Software\\LudoraxTests\\NoRun"});
    for (const auto& [id, hash] : row.stored) {
      PluginInfo stored;
      stored.id = id;
      stored.version = "1.0";
      stored.fileHash = hash.empty() ? DigestOf(InstallerBytes(id)) : hash;
      settings.SetPlugin(stored);
    }
    std::set<std::string> installed;
    for (int id : row.installed) installed.insert("Test.Plugin" + std::to_string(id));
    std::atomic<int> lastProgress{-1};
    PluginRepairServices services;
    services.downloads = &downloads_;
    services.settings = &settings;
    services.catalogueUrl = L"http://127.0.0.1/catalogue";
    const std::string json = CatalogueJson(row.catalogue);
    services.fetch = [&](const std::wstring&, std::string* reply) { *reply = json; return true; };
    services.browserCache = [&](bool) { return row.cacheBytes; };
    services.serverExists = [&](const std::string& progId) { return installed.count(progId) != 0; };
    services.runInstaller = [](const std::wstring&, const std::wstring&, HANDLE) { return ElevatedRun::kEnded; };
    services.progressChanged = [&](int progress) { lastProgress = progress; };
    ASSERT_TRUE(engine.Start(std::move(services))) << row.name;
    engine.Scan();
    ASSERT_TRUE(PumpUntil([&] { return lastProgress == kProgressFull; }, kWaitMs)) << row.name;
    std::vector<PluginInfo> shown;
    engine.GetShownEntries(&shown);
    std::map<int, int> states;
    for (const PluginInfo& p : shown) states[p.id] = p.state;
    EXPECT_EQ(states, row.states) << row.name;
    engine.Stop();
  }
}

TEST_F(PluginRepair, ScanSharesHalfAmongShownPluginsAndHalfForTheCache) {
  SetCatalogue({{1, true, ""}, {2, true, ""}, {3, true, ""}, {4, false, ""}});
  Start();
  ASSERT_TRUE(ScanOnce());
  // The cache row comes first (id 0), then 50 / 3 for each shown plug-in.
  EXPECT_EQ(Progress(), (std::vector<int>{50, 66, 82, 98, 100}));
  EXPECT_EQ(engine_.GetProgress(), 100);
}

// The main window asks for its scan as it is created; the worker starts after its first paint.
TEST_F(PluginRepair, AScanAskedForBeforeTheWorkerStartsRunsOnceItStarts) {
  SetCatalogue({{1, true, ""}});
  engine_.Scan();
  Start();
  ASSERT_TRUE(PumpUntil([&] { const auto p = Progress(); return !p.empty() && p.back() == kProgressFull; }, kWaitMs));
  EXPECT_EQ(States(), (std::map<int, int>{{0, kPluginNeedsRepair}, {1, kPluginNeedsRepair}}));
}

TEST_F(PluginRepair, CatalogueThatCannotBeHadKeepsTheRecords) {
  SetCatalogue({{1, true, ""}, {2, true, ""}});
  Start();
  ASSERT_TRUE(ScanOnce());
  Install(2);
  for (const char* broken : {"fetch fails", "reply is no catalogue"}) {
    {
      std::lock_guard<std::mutex> hold(lock_);
      fetchWorks_ = std::string(broken) != "fetch fails";
      catalogue_ = "<html>busy</html>";
    }
    ASSERT_TRUE(ScanOnce()) << broken;
    EXPECT_EQ(States(), (std::map<int, int>{{0, kPluginNeedsRepair}, {1, kPluginNeedsRepair}, {2, kPluginNeedsRepair}}))
        << broken;
  }
}

TEST_F(PluginRepair, SameRequestIsQueuedOnce) {
  SetCatalogue({{1, true, ""}});
  Install(1);
  Start();
  ASSERT_TRUE(ScanOnce());
  // The worker is held in the next catalogue fetch while the requests come in.
  ::ResetEvent(fetchGate_.Get());
  engine_.Scan();
  PumpFor(100);
  engine_.QueueRepair(1, replies_.Handle(), kReply);
  engine_.QueueRepair(1, replies_.Handle(), kReply);
  engine_.QueueRepair(1, replies_.Handle(), kOtherReply);
  ::SetEvent(fetchGate_.Get());
  ASSERT_TRUE(PumpUntil([&] { return replies_.Of(kReply).size() + replies_.Of(kOtherReply).size() >= 2; }, kWaitMs));
  PumpFor(300);
  ASSERT_EQ(replies_.Of(kReply).size(), 1u);
  ASSERT_EQ(replies_.Of(kOtherReply).size(), 1u);
  EXPECT_EQ(replies_.Of(kReply)[0].wParam, kRepairReplyEnded);
  EXPECT_EQ(replies_.Of(kReply)[0].lParam, 1);
  EXPECT_EQ(StateOf(1), kPluginRepaired);
}

TEST_F(PluginRepair, RepairOfAllRowsStepsPastTheFullProgress) {
  SetCatalogue({{1, true, ""}, {2, true, ""}, {3, true, ""}});
  for (int id : {1, 2, 3}) Install(id);
  Start();
  ASSERT_TRUE(ScanOnce());
  {
    std::lock_guard<std::mutex> hold(lock_);
    progressSteps_.clear();
  }
  engine_.QueueRepair(-1, nullptr, 0);
  ASSERT_TRUE(PumpUntil([&] { return Progress().size() == 4; }, kWaitMs));
  EXPECT_EQ(Progress(), (std::vector<int>{26, 52, 78, 104}));
  {
    std::lock_guard<std::mutex> hold(lock_);
    EXPECT_EQ(cacheCleanings_, 1);
  }
  EXPECT_EQ(States(), (std::map<int, int>{{0, kPluginRepaired}, {1, kPluginRepaired}, {2, kPluginRepaired},
                                          {3, kPluginRepaired}}));
  EXPECT_EQ(downloads_.AddedCount(), 0u);
}

TEST_F(PluginRepair, ChangedHashWithServerPresentIsRepairedWithoutDownload) {
  StoreRecord(1, std::string(32, 'a'));
  SetCatalogue({{1, true, ""}});
  Install(1);
  Start();
  ASSERT_TRUE(ScanOnce());
  ASSERT_EQ(StateOf(1), kPluginNeedsRepair);
  engine_.QueueRepair(1, replies_.Handle(), kReply);
  ASSERT_TRUE(PumpUntil([&] { return !replies_.Of(kReply).empty(); }, kWaitMs));
  EXPECT_EQ(StateOf(1), kPluginRepaired);
  EXPECT_EQ(downloads_.AddedCount(), 0u);
  EXPECT_TRUE(Runs().empty());
}

TEST_F(PluginRepair, MissingPluginIsDownloadedCheckedRunAndStored) {
  SetCatalogue({{1, true, ""}});
  Start();
  ASSERT_TRUE(ScanOnce());
  engine_.QueueRepair(1, replies_.Handle(), kReply);
  ASSERT_TRUE(PumpUntil([&] { return downloads_.AddedCount() == 1; }, kWaitMs));
  {
    std::lock_guard<std::mutex> hold(downloads_.lock);
    const StandInDownloads::Added& added = downloads_.added[0];
    EXPECT_EQ(added.url, L"http://127.0.0.1/p1.exe");
    EXPECT_EQ(added.md5, Utf8Digest(1));
    EXPECT_EQ(added.path, InstallerPath(1));
    EXPECT_EQ(added.target.window, replies_.Handle());
    EXPECT_EQ(added.target.message, kReply);
    EXPECT_EQ(added.target.wParam, kRepairReplyDownloadEnded);
    EXPECT_EQ(added.target.lParam, 1);
  }
  EXPECT_EQ(StateOf(1), kPluginRepairing);
  // Still downloading: a new request leaves it waiting.
  engine_.QueueRepair(1, replies_.Handle(), kReply);
  PumpFor(200);
  EXPECT_TRUE(Runs().empty());

  const std::string bytes = InstallerBytes(1);
  downloads_.End(1, &bytes, data_);
  engine_.QueueRepair(1, replies_.Handle(), kReply);  // as the download's end makes the main window do
  ASSERT_TRUE(PumpUntil([&] { return !replies_.Of(kReply).empty(); }, kWaitMs));
  EXPECT_EQ(Runs(), (std::vector<std::wstring>{InstallerPath(1) + L" /S /id=1"}));
  EXPECT_EQ(StateOf(1), kPluginRepaired);
  EXPECT_EQ(replies_.Of(kReply)[0].wParam, kRepairReplyEnded);
  EXPECT_EQ(downloads_.AddedCount(), 1u);
  CSetupConf reloaded(SetupConfPlaces{program_.File(L"VxLudorax.exe"), user_.Path(), L"Software\\LudoraxTests\\NoRun"});
  reloaded.Load();
  const auto stored = reloaded.GetPlugins();
  ASSERT_EQ(stored.count(1), 1u);
  EXPECT_EQ(stored.at(1).fileHash, DigestOf(bytes));
}

// Each ends in state 7 with one reply, without running anything, and a new request is
// what it takes to try again.
TEST_F(PluginRepair, FailedRepairsEndOnceAndRunNothing) {
  struct Row {
    const char* name;
    std::string hash;        // the catalogue's ("" the right one)
    const char* fileBytes;   // what the finished download left (null: nothing)
    bool installerStarts;
    size_t downloads;
  } rows[] = {
      {"download ended without a file", "", nullptr, true, 1},
      {"download left a file with another digest", "", "not the installer", true, 1},
      {"malformed digest in the catalogue", "../../evil", nullptr, true, 0},
      {"elevation declined", "", "INSTALLER", false, 1},
  };
  int id = 0;
  for (const Row& row : rows) {
    ++id;
    SCOPED_TRACE(row.name);
    installerStarts_ = row.installerStarts;
    SetCatalogue({{id, true, row.hash}});
    if (id == 1) Start();
    ASSERT_TRUE(ScanOnce());
    const size_t before = downloads_.AddedCount();
    replies_.received.clear();
    engine_.QueueRepair(id, replies_.Handle(), kReply);
    if (row.downloads) {
      ASSERT_TRUE(PumpUntil([&] { return downloads_.AddedCount() == before + 1; }, kWaitMs));
      const std::string bytes = std::string(row.fileBytes ? row.fileBytes : "") == "INSTALLER"
                                    ? InstallerBytes(id)
                                    : std::string(row.fileBytes ? row.fileBytes : "");
      downloads_.End(static_cast<uint32_t>(before + 1), row.fileBytes ? &bytes : nullptr, data_);
      engine_.QueueRepair(id, replies_.Handle(), kReply);
    }
    ASSERT_TRUE(PumpUntil([&] { return !replies_.Of(kReply).empty(); }, kWaitMs));
    PumpFor(200);
    EXPECT_EQ(replies_.Of(kReply).size(), 1u);
    EXPECT_EQ(replies_.Of(kReply)[0].wParam, kRepairReplyEnded);
    EXPECT_EQ(StateOf(id), kPluginRepairFailed);
    EXPECT_EQ(downloads_.AddedCount(), before + row.downloads);
    EXPECT_EQ(Runs().size(), row.installerStarts ? 0u : 1u);
    EXPECT_EQ(::GetFileAttributesW(InstallerPath(id).c_str()) != INVALID_FILE_ATTRIBUTES, !row.installerStarts);
    EXPECT_EQ(settings_.GetPlugins().count(id), 0u);
    std::lock_guard<std::mutex> hold(lock_);
    runs_.clear();
  }
}

TEST_F(PluginRepair, RepairOfAllRowsFinishesAfterItsDownloads) {
  cacheBytes_ = 0;
  SetCatalogue({{1, true, ""}});
  Start();
  ASSERT_TRUE(ScanOnce());
  {
    std::lock_guard<std::mutex> hold(lock_);
    progressSteps_.clear();
  }
  engine_.QueueRepair(0, nullptr, 0);
  ASSERT_TRUE(PumpUntil([&] { return downloads_.AddedCount() == 1; }, kWaitMs));
  const std::string bytes = InstallerBytes(1);
  downloads_.End(1, &bytes, data_);  // nobody is told: the engine looks again by itself
  ASSERT_TRUE(PumpUntil([&] { return engine_.GetProgress() > 99; }, kWaitMs));
  EXPECT_EQ(StateOf(1), kPluginRepaired);
  EXPECT_EQ(Runs().size(), 1u);
}

TEST_F(PluginRepair, PrefetchFetchesOnlyMissingInstallersWithRealDigests) {
  StoreRecord(1, "");
  Install(1);  // fine: status 1
  SetCatalogue({{1, true, ""}, {2, true, ""}, {3, true, ""}, {4, true, "not-a-digest"}});
  data_.Write((Utf8Digest(3) + L".exe").c_str(), InstallerBytes(3));  // already here
  Start();
  ASSERT_TRUE(ScanOnce());
  engine_.RepairAll();
  ASSERT_TRUE(PumpUntil([&] { return StateOf(1) == kPluginRepaired && StateOf(4) == kPluginNeedsRepair; }, kWaitMs));
  std::lock_guard<std::mutex> hold(downloads_.lock);
  ASSERT_EQ(downloads_.prefetched.size(), 1u);
  EXPECT_EQ(downloads_.prefetched[0].path, InstallerPath(2));
  EXPECT_EQ(downloads_.prefetched[0].md5, Utf8Digest(2));
  EXPECT_TRUE(downloads_.added.empty());
}

TEST_F(PluginRepair, IsInstalledNeedsARecordAndItsServer) {
  SetCatalogue({{1, true, ""}, {2, true, ""}});
  Install(1);
  EXPECT_FALSE(engine_.IsInstalled(1));  // no records before the first pass
  Start();
  ASSERT_TRUE(ScanOnce());
  EXPECT_TRUE(engine_.IsInstalled(1));
  EXPECT_FALSE(engine_.IsInstalled(2));
  EXPECT_FALSE(engine_.IsInstalled(9));
}

TEST_F(PluginRepair, StopEndsTheWaitForAnInstaller) {
  installerWaits_ = true;
  SetCatalogue({{1, true, ""}});
  data_.Write((Utf8Digest(1) + L".exe").c_str(), InstallerBytes(1));
  Start();
  ASSERT_TRUE(ScanOnce());
  engine_.QueueRepair(1, replies_.Handle(), kReply);
  ASSERT_TRUE(PumpUntil([&] { return Runs().size() == 1; }, kWaitMs));
  const ULONGLONG start = ::GetTickCount64();
  engine_.Stop();
  EXPECT_LT(::GetTickCount64() - start, 5000u);
  std::vector<PluginInfo> shown;
  engine_.GetShownEntries(&shown);
  EXPECT_TRUE(shown.empty());
}

}  // namespace
}  // namespace ludorax
