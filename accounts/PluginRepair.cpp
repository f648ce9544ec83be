#include "accounts/PluginRepair.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "accounts/ApiReplyParsers.h"
#include "accounts/ComServerFile.h"
#include "shared/DebugTrace.h"
#include "shared/DigestNamedFile.h"
#include "shared/Md5.h"
#include "shared/HttpConstants.h"
#include "shared/HttpRequest.h"
#include "shared/SetupConf.h"
#include "shared/StartupGate.h"
#include "shared/SystemHelpers.h"
#include "shared/TextHelpers.h"

namespace ludorax {

PluginRepairServices PluginRepairServices::ForThisProgram() {
  PluginRepairServices services;
  services.fetch = [](const std::wstring& url, std::string* reply) {
    return HttpRequest(url, *reply, {}, kHttpVerbGet);
  };
  services.browserCache = [](bool remove) { return ClearUrlCache(remove); };
  services.serverExists = [](const std::string& progId) { return ComServerFileExists(progId); };
  services.runInstaller = [](const std::wstring& program, const std::wstring& parameters, HANDLE stop) {
    return RunElevatedUntil(program, parameters, stop);
  };
  return services;
}

CPluginPepair& CPluginPepair::Instance() {
  static CPluginPepair engine;
  return engine;
}

CPluginPepair::~CPluginPepair() { Stop(); }

bool CPluginPepair::Start(PluginRepairServices services) {
  if (!services.downloads || !services.settings || !services.fetch || !services.browserCache ||
      !services.serverExists || !services.runInstaller)
    return false;
  bool jobWaiting = false;
  {
    std::lock_guard<std::mutex> hold(lock_);
    if (stopped_ || worker_.joinable()) return false;
    jobWaiting = job_ != kRepairJobNone;
  }
  // A job asked for before the worker runs (the main window's scan) had no one to wake.
  UniqueHandle wake(::CreateEventW(nullptr, FALSE, jobWaiting ? TRUE : FALSE, nullptr));
  UniqueHandle stop(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
  if (!wake || !stop) return false;
  services_ = std::move(services);
  wakeEvent_ = std::move(wake);
  stopEvent_ = std::move(stop);
  try {
    worker_ = std::jthread([this](std::stop_token token) { WorkerLoop(std::move(token)); });
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

void CPluginPepair::Stop() {
  {
    std::lock_guard<std::mutex> hold(lock_);
    if (stopped_) return;
    stopped_ = true;
  }
  // The stop token ends the worker's calls to the downloads, the stop event its waits
  // (an installer's included).
  worker_.request_stop();
  if (stopEvent_) ::SetEvent(stopEvent_.Get());
  if (worker_.joinable()) worker_.join();
  wakeEvent_.Reset();
  stopEvent_.Reset();
  std::lock_guard<std::mutex> hold(lock_);
  tasks_.clear();
  records_.clear();
}

void CPluginPepair::Signal() {
  if (wakeEvent_) ::SetEvent(wakeEvent_.Get());
}

void CPluginPepair::Scan() {
  {
    std::lock_guard<std::mutex> hold(lock_);
    job_ = kRepairJobScan;
    progress_ = 0;
    progressStep_ = 0;
  }
  Signal();
}

void CPluginPepair::RepairAll() {
  {
    std::lock_guard<std::mutex> hold(lock_);
    job_ = kRepairJobPrefetch;
  }
  Signal();
}

void CPluginPepair::QueueRepair(int pluginId, HWND replyWindow, UINT replyMessage) {
  {
    std::lock_guard<std::mutex> hold(lock_);
    job_ = kRepairJobTasks;
    progressStep_ = 0;
    progress_ = 0;
    if (pluginId < 1) {
      int added = 0;
      for (const auto& [id, record] : records_) {
        if (!record.shown) continue;
        tasks_.push_back(RepairTask{id, 1, nullptr, 0, 0});
        ++added;
      }
      progressStep_ = kProgressFull / std::max(added, 1) + 1;
    } else {
      const bool queued = std::any_of(tasks_.begin(), tasks_.end(), [&](const RepairTask& task) {
        return task.pluginId == pluginId && task.replyWindow == replyWindow && task.replyMessage == replyMessage;
      });
      if (!queued) tasks_.push_back(RepairTask{pluginId, 0, replyWindow, replyMessage, 0});
    }
  }
  Signal();
}

bool CPluginPepair::IsInstalled(int pluginId) {
  std::lock_guard<std::mutex> hold(lock_);
  const auto found = records_.find(pluginId);
  if (found == records_.end() || !services_.serverExists) return false;
  return services_.serverExists(found->second.registryProbe);
}

void CPluginPepair::SetProgress(int progress) {
  {
    std::lock_guard<std::mutex> hold(lock_);
    progress_ = progress;
  }
  if (services_.progressChanged) services_.progressChanged(progress);
}

int CPluginPepair::GetProgress() {
  std::lock_guard<std::mutex> hold(lock_);
  return progress_;
}

void CPluginPepair::GetShownEntries(std::vector<PluginInfo>* entries) {
  std::lock_guard<std::mutex> hold(lock_);
  for (const auto& [id, record] : records_) {
    if (record.shown) entries->push_back(record);
  }
}

// ---- The worker ----

void CPluginPepair::WorkerLoop(std::stop_token stop) {
  WaitForStartupGate();
  try {
    ComInit com;  // ProgIDs are looked up through COM
    for (;;) {
      const HANDLE waits[] = {stopEvent_.Get(), wakeEvent_.Get()};
      const DWORD woken = ::WaitForMultipleObjects(2, waits, FALSE, HasUnansweredTasks() ? kRepairRecheckMs : INFINITE);
      if (stop.stop_requested() || (woken != WAIT_OBJECT_0 + 1 && woken != WAIT_TIMEOUT)) return;
      if (woken == WAIT_TIMEOUT) {
        RunRepairTasks(stop);
        continue;
      }
      int job = kRepairJobNone;
      bool empty = false;
      {
        std::lock_guard<std::mutex> hold(lock_);
        job = job_;
        empty = records_.empty();
      }
      if (job == kRepairJobScan || empty) {
        if (RunScan(job, stop) == Pass::kStopped) return;
      } else if (job == kRepairJobPrefetch) {
        RunPrefetch(stop);
      } else if (job == kRepairJobTasks) {
        RunRepairTasks(stop);
      }
    }
  } catch (const std::exception&) {
    TraceDebug(L"CPluginPepair: the worker ended early (out of memory)\n");
  }
}

bool CPluginPepair::HasUnansweredTasks() {
  std::lock_guard<std::mutex> hold(lock_);
  return std::any_of(tasks_.begin(), tasks_.end(), [](const RepairTask& task) { return !task.replyWindow; });
}

// ---- Scan ----

CPluginPepair::Pass CPluginPepair::RunScan(int job, const std::stop_token& stop) {
  bool empty = false;
  {
    std::lock_guard<std::mutex> hold(lock_);
    empty = records_.empty();
  }
  if (empty) LoadStoredRecords();

  std::vector<PluginInfo> catalogue;
  std::string reply;
  const bool fetched = !services_.catalogueUrl.empty() && services_.fetch(services_.catalogueUrl, &reply);
  if (stop.stop_requested()) return Pass::kStopped;
  // A catalogue that cannot be read keeps the records as they are.
  if (fetched && !ParsePluginCatalog(reply, &catalogue)) catalogue.clear();

  int shownCount = 0;
  MergeCatalogue(catalogue, stop, &shownCount);
  if (job == kRepairJobScan) ExamineRecords(shownCount, stop);
  return stop.stop_requested() ? Pass::kStopped : Pass::kDone;
}

void CPluginPepair::LoadStoredRecords() {
  std::map<int, PluginInfo> stored = services_.settings->GetPlugins();
  PluginInfo browserCache;
  browserCache.id = kBrowserCachePluginId;
  browserCache.shown = 1;
  stored[kBrowserCachePluginId] = browserCache;
  std::lock_guard<std::mutex> hold(lock_);
  if (records_.empty()) records_ = std::move(stored);
}

void CPluginPepair::MergeCatalogue(const std::vector<PluginInfo>& catalogue, const std::stop_token& stop,
                                   int* shownCount) {
  for (const PluginInfo& listed : catalogue) {
    if (stop.stop_requested()) return;
    if (listed.shown) ++*shownCount;
    PluginInfo stored;
    if (!FindRecord(listed.id, &stored)) {
      std::lock_guard<std::mutex> hold(lock_);
      records_.emplace(listed.id, listed);
      continue;
    }
    PluginInfo merged = listed;
    merged.status = stored.fileHash == listed.fileHash && stored.version == listed.version &&
                    services_.serverExists(listed.registryProbe);
    std::lock_guard<std::mutex> hold(lock_);
    records_[listed.id] = std::move(merged);
  }
}

void CPluginPepair::ExamineRecords(int shownCount, const std::stop_token& stop) {
  const int step = kScanPluginsShare / std::max(shownCount, 1);
  std::vector<int> ids;
  {
    std::lock_guard<std::mutex> hold(lock_);
    progressStep_ = step;
    for (const auto& [id, record] : records_) ids.push_back(id);
  }
  for (int id : ids) {
    if (stop.stop_requested()) return;
    SetState(id, kPluginChecking);
    PluginInfo record;
    if (!FindRecord(id, &record)) continue;
    int share = 0;
    if (id > kBrowserCachePluginId) {
      SetState(id, record.status == 1 ? kPluginFine : kPluginNeedsRepair);
      share = step;
    } else {
      const uint64_t total = services_.browserCache(false);
      {
        std::lock_guard<std::mutex> hold(lock_);
        const auto found = records_.find(id);
        if (found != records_.end()) {
          found->second.sizeTotal = static_cast<int64_t>(total);
          found->second.state = total != 0 ? kPluginNeedsRepair : kPluginFine;
        }
      }
      share = kScanCacheShare;
    }
    if (record.shown) AddProgress(share);
  }
  SetProgress(kProgressFull);
}

// ---- Prefetch ----

void CPluginPepair::RunPrefetch(const std::stop_token& stop) {
  std::vector<int> ids;
  {
    std::lock_guard<std::mutex> hold(lock_);
    for (const auto& [id, record] : records_)
      if (id > kBrowserCachePluginId) ids.push_back(id);
  }
  const std::wstring folder = InstallerFolder();
  for (int id : ids) {
    PluginInfo record;
    if (!FindRecord(id, &record)) continue;
    if (record.status == 1) {
      SetState(id, kPluginRepaired);
      continue;
    }
    if (stop.stop_requested()) return;
    SetState(id, kPluginNeedsRepair);
    if (record.downloadTask) continue;
    const std::wstring md5 = Utf8ToWide(record.fileHash);
    const std::optional<std::wstring> path = DigestNamedExePath(folder, md5);
    if (!path) continue;  // only a real digest names the installer
    if (FileExists(*path) && FileMatchesMd5(*path, md5)) continue;
    services_.downloads->Prefetch(Utf8ToWide(record.fileUri), md5, *path, stop);
  }
}

// ---- Repair tasks ----

void CPluginPepair::RunRepairTasks(const std::stop_token& stop) {
  size_t count = 0;
  {
    std::lock_guard<std::mutex> hold(lock_);
    count = tasks_.size();
  }
  // Only this thread removes tasks, so the indexes stay valid while others append.
  for (size_t index = count; index-- > 0;) {
    if (stop.stop_requested()) return;
    RepairTask task;
    {
      std::lock_guard<std::mutex> hold(lock_);
      task = tasks_[index];
    }
    if (task.done) continue;
    const TaskStep step = RepairOne(task, stop);
    if (step == TaskStep::kStopped) return;
    if (step != TaskStep::kStays) FinishTask(index, step);
  }
  std::lock_guard<std::mutex> hold(lock_);
  std::erase_if(tasks_, [](const RepairTask& task) { return task.done != 0; });
}

CPluginPepair::TaskStep CPluginPepair::RepairOne(const RepairTask& task, const std::stop_token& stop) {
  const int id = task.pluginId;
  PluginInfo record;
  if (!FindRecord(id, &record)) return TaskStep::kDoneQuietly;
  if (services_.serverExists(record.registryProbe)) {
    SetState(id, kPluginRepaired);
    return TaskStep::kFinished;
  }
  SetState(id, kPluginRepairing);
  if (id == kBrowserCachePluginId) {
    services_.browserCache(true);
    SetState(id, kPluginRepaired);
    if (task.queuedByRepairAll) AddProgressStep();
    return TaskStep::kDoneQuietly;
  }
  if (record.downloadTask) {
    const bool running = services_.downloads->IsTaskRunning(static_cast<uint32_t>(record.downloadTask), stop);
    if (stop.stop_requested()) return TaskStep::kStopped;
    if (running) return TaskStep::kStays;
  }

  const std::wstring md5 = Utf8ToWide(record.fileHash);
  const std::optional<std::wstring> path = DigestNamedExePath(InstallerFolder(), md5);
  if (!path) {
    // Without a real digest nothing is downloaded, deleted or run.
    SetState(id, kPluginRepairFailed);
    return TaskStep::kFinished;
  }
  if (FileExists(*path)) {
    if (FileMatchesMd5(*path, md5)) return RunInstaller(record, *path);
    ::DeleteFileW(path->c_str());
  }
  // Its download has ended (failed, cancelled, gone, or done without a valid file):
  // starting it again would go round for ever.
  if (record.downloadTask) {
    SetDownloadTask(id, 0);
    SetState(id, kPluginRepairFailed);
    return TaskStep::kFinished;
  }
  const PluginDownloadTarget target{task.replyWindow, task.replyMessage, kRepairReplyDownloadEnded, id};
  const uint32_t taskId = services_.downloads->AddTask(Utf8ToWide(record.fileUri), md5, *path, target, stop);
  if (stop.stop_requested()) return TaskStep::kStopped;
  if (!taskId) {
    SetState(id, kPluginRepairFailed);
    return TaskStep::kFinished;
  }
  SetDownloadTask(id, taskId);
  return TaskStep::kStays;
}

CPluginPepair::TaskStep CPluginPepair::RunInstaller(const PluginInfo& record, const std::wstring& path) {
  const ElevatedRun run = services_.runInstaller(path, Utf8ToWide(record.userInstall), stopEvent_.Get());
  if (run == ElevatedRun::kStopped) return TaskStep::kStopped;
  if (run == ElevatedRun::kNotStarted) {
    // Declined or impossible: nothing was installed.
    SetState(record.id, kPluginRepairFailed);
    return TaskStep::kFinished;
  }
  PluginInfo ran = record;
  FindRecord(record.id, &ran);
  services_.settings->SetPlugin(ran);
  services_.settings->Save();
  SetState(record.id, kPluginRepaired);
  return TaskStep::kFinished;
}

void CPluginPepair::FinishTask(size_t index, TaskStep step) {
  RepairTask task;
  {
    std::lock_guard<std::mutex> hold(lock_);
    tasks_[index].done = 1;
    task = tasks_[index];
  }
  if (step != TaskStep::kFinished) return;
  if (task.queuedByRepairAll) AddProgressStep();
  if (task.replyWindow && ::IsWindow(task.replyWindow))
    ::PostMessageW(task.replyWindow, task.replyMessage, kRepairReplyEnded, task.pluginId);
}

// ---- Records ----

bool CPluginPepair::FindRecord(int pluginId, PluginInfo* record) {
  std::lock_guard<std::mutex> hold(lock_);
  const auto found = records_.find(pluginId);
  if (found == records_.end()) return false;
  *record = found->second;
  return true;
}

void CPluginPepair::SetState(int pluginId, int state) {
  std::lock_guard<std::mutex> hold(lock_);
  const auto found = records_.find(pluginId);
  if (found != records_.end()) found->second.state = state;
}

void CPluginPepair::SetDownloadTask(int pluginId, uint32_t taskId) {
  std::lock_guard<std::mutex> hold(lock_);
  const auto found = records_.find(pluginId);
  if (found != records_.end()) found->second.downloadTask = static_cast<int>(taskId);
}

void CPluginPepair::AddProgress(int amount) {
  int progress = 0;
  {
    std::lock_guard<std::mutex> hold(lock_);
    progress_ += amount;
    progress = progress_;
  }
  if (services_.progressChanged) services_.progressChanged(progress);
}

void CPluginPepair::AddProgressStep() {
  int step = 0;
  {
    std::lock_guard<std::mutex> hold(lock_);
    step = progressStep_;
  }
  AddProgress(step);
}

std::wstring CPluginPepair::InstallerFolder() { return services_.settings->GetDataDir(); }

}  // namespace ludorax
