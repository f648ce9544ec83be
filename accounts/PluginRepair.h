// CPluginPepair: the process's browser plug-in repair. One worker thread checks the
// plug-in records against the portal's catalogue, fetches and runs the installers of
// missing plug-ins and cleans the browser cache; the UI thread asks for that work and
// reads the records and the progress. Every shared member is guarded by the engine's
// lock; the worker never holds it while it fetches, hashes, runs an installer, cleans the
// cache or calls the downloads.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "accounts/IPluginDownloads.h"
#include "accounts/PluginRepairConstants.h"
#include "shared/Elevation.h"
#include "shared/Holders.h"
#include "shared/PluginInfo.h"

namespace ludorax {

class CSetupConf;

struct RepairTask {
  int pluginId = 0;
  uint8_t queuedByRepairAll = 0;
  HWND replyWindow = nullptr;
  UINT replyMessage = 0;
  uint8_t done = 0;
};

// What the worker uses; the shell gives the program's, tests their own. Every member is
// called on the worker's thread, except `serverExists`, which IsInstalled calls too.
struct PluginRepairServices {
  IPluginDownloads* downloads = nullptr;  // outlives the worker
  CSetupConf* settings = nullptr;         // outlives the worker
  std::wstring catalogueUrl;              // empty: no catalogue is fetched
  // The catalogue's reply text, or nothing when it could not be had.
  std::function<bool(const std::wstring& url, std::string* reply)> fetch;
  // The bytes in the browser cache, deleting its entries when asked.
  std::function<uint64_t(bool remove)> browserCache;
  std::function<bool(const std::string& progId)> serverExists;
  // Runs the installer elevated and waits for it, or until `stop` is signalled.
  std::function<ElevatedRun(const std::wstring& program, const std::wstring& parameters, HANDLE stop)> runInstaller;
  // Told each new progress (tests follow the steps with it).
  std::function<void(int progress)> progressChanged;

  // The program's: HTTP, WinINet's cache, the registry and the shell; downloads and
  // settings are still to be given.
  static PluginRepairServices ForThisProgram();
};

class CPluginPepair {
 public:
  // The program's engine, made on the first call; it lives to the end of the process.
  static CPluginPepair& Instance();

  CPluginPepair() = default;
  ~CPluginPepair();  // stops
  CPluginPepair(const CPluginPepair&) = delete;
  CPluginPepair& operator=(const CPluginPepair&) = delete;

  // Starts the worker; false when it runs already, has been stopped, or cannot start.
  bool Start(PluginRepairServices services);
  // Ends the worker promptly (an installer it waits for runs on), then drops the tasks and
  // the records. Only the first call does anything.
  void Stop();

  void Scan();
  // Fetches the installers of the plug-ins that need them, ahead of a repair.
  void RepairAll();
  // An id below 1 queues every shown record (the page's repair of all rows); another id
  // queues that plug-in, answered with `replyMessage` to `replyWindow`.
  void QueueRepair(int pluginId, HWND replyWindow, UINT replyMessage);
  bool IsInstalled(int pluginId);

  void SetProgress(int progress);
  int GetProgress();
  // Copies of the shown records, in id order.
  void GetShownEntries(std::vector<PluginInfo>* entries);

 private:
  enum class Pass { kDone, kStopped };
  // What became of a task in a pass: it waits for its download, it is dropped without a
  // reply, it ended with a final state (replied to), or the engine is stopping.
  enum class TaskStep { kStays, kDoneQuietly, kFinished, kStopped };

  void Signal();
  void WorkerLoop(std::stop_token stop);
  // Tasks of the repair of all rows wait for downloads that tell nobody of their end.
  bool HasUnansweredTasks();

  Pass RunScan(int job, const std::stop_token& stop);
  void LoadStoredRecords();
  void MergeCatalogue(const std::vector<PluginInfo>& catalogue, const std::stop_token& stop, int* shownCount);
  void ExamineRecords(int shownCount, const std::stop_token& stop);
  void RunPrefetch(const std::stop_token& stop);
  void RunRepairTasks(const std::stop_token& stop);
  TaskStep RepairOne(const RepairTask& task, const std::stop_token& stop);
  TaskStep RunInstaller(const PluginInfo& record, const std::wstring& path);
  void FinishTask(size_t index, TaskStep step);

  bool FindRecord(int pluginId, PluginInfo* record);
  void SetState(int pluginId, int state);
  void SetDownloadTask(int pluginId, uint32_t taskId);
  void AddProgress(int amount);
  void AddProgressStep();
  std::wstring InstallerFolder();

  PluginRepairServices services_;
  std::mutex lock_;  // guards everything below but the events and the thread
  int job_ = kRepairJobNone;
  bool stopped_ = false;
  int progress_ = 0;
  int progressStep_ = 0;
  UniqueHandle wakeEvent_;  // auto-reset: several requests give one pass
  UniqueHandle stopEvent_;  // manual-reset: also ends the wait for an installer
  std::jthread worker_;
  std::map<int, PluginInfo> records_;
  std::vector<RepairTask> tasks_;
};

}  // namespace ludorax
