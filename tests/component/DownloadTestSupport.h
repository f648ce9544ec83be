// Helpers of the download manager tests: drives the test decides, a task runner the test
// drives through the task states, and a manager over a cache and settings of its own.
#pragma once

#include <windows.h>

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "CacheTestSupport.h"
#include "component/DownloadDiskProbe.h"
#include "component/DownloadMgr2.h"
#include "component/DownloadTaskRunner.h"
#include "component/IVelIni.h"

namespace ludorax::testing {

// Volumes by path prefix (longest wins, case-insensitive); DriveRoots lists `roots`.
class FakeDisk : public DownloadDiskProbe {
 public:
  struct Volume {
    UINT type = DRIVE_FIXED;
    uint64_t freeBytes = 10ull << 30;
    std::wstring fileSystem = L"NTFS";
    bool freeReadable = true;
  };
  std::vector<std::wstring> roots;
  std::map<std::wstring, Volume> volumes;  // by lower-case prefix
  std::wstring programFiles = L"C:\\Program Files";

  void Add(const std::wstring& prefix, Volume volume);
  std::vector<std::wstring> DriveRoots() override { return roots; }
  UINT DriveType(const std::wstring& root) override;
  bool FreeBytes(const std::wstring& path, uint64_t* bytes) override;
  bool FileSystemName(const std::wstring& folder, std::wstring* name) override;
  std::wstring ProgramFilesFolder() override { return programFiles; }

 private:
  const Volume* Find(const std::wstring& path) const;
};

// Starts a workflow per run that announces state 1 and then takes the states the test gives
// it, one per Advance, until a final one (5 to 8) or a cancellation.
class ScriptedRunner : public DownloadTaskRunner {
 public:
  struct Start {
    uint32_t taskId;
    bool targetPresent;
  };
  std::vector<Start> starts;
  int engineLoads = 0;
  bool engineAvailable = true;
  std::vector<uint32_t> speedLimits;

  void StartTaskWorkFlow(CDownloadMgr2& manager, CDownloadData& task, bool targetPresent) override;
  bool EnsureDownloadEngine(bool) override {
    ++engineLoads;
    return engineAvailable;
  }
  void SetSpeedLimit(uint32_t limit) override { speedLimits.push_back(limit); }

  // The task's workflow takes the next state (and percent), announces it and waits again.
  void Advance(CDownloadData* task, uint32_t state, double percent);

 private:
  struct Run {
    ScriptedRunner* runner;
    CDownloadMgr2* manager;
    CDownloadData* task;
  };
  struct Step {
    uint32_t state;
    double percent;
  };
  static void RunTask(void* run, CAsyncWorkFlow* flow);
  std::deque<Run> runs_;
  std::map<CDownloadData*, std::deque<Step>> steps_;
};

// A listener that writes down every notice.
class NoticeLog : public IDownloadMgrListener {
 public:
  struct Notice {
    uint32_t event;
    uint32_t state;
    uint32_t taskId;
  };
  std::vector<Notice> notices;
  void STDMETHODCALLTYPE OnEvent(uint32_t event, uint32_t state, uint32_t taskId) override {
    notices.push_back({event, state, taskId});
  }
};

// The application info of the test program, once: product folder "LudoraxDownloadTests",
// download sub-folder "Downloads".
void InitTestApplicationInfo();

// A manager over a cache and settings of its own in a temporary folder, whose one fixed
// drive is a folder there too. Its tasks run on the given runner, else on `runner`.
class ManagerBench {
 public:
  explicit ManagerBench(DownloadTaskRunner* taskRunner = nullptr);
  ~ManagerBench();
  ManagerBench(const ManagerBench&) = delete;
  ManagerBench& operator=(const ManagerBench&) = delete;

  // A new manager over the same database, settings and drives (the previous one released
  // first, after its Uninit when asked).
  CDownloadMgr2* Restart(bool uninit = true);
  // Lets go of the manager (without Uninit) and the database, for another process.
  void CloseAll();
  CDownloadMgr2* Reopen();
  CDownloadMgr2* Manager() { return manager_.Get(); }
  CDownloadData* Task(uint32_t taskId);
  // The raw bytes of a stored value of table 32; empty when missing.
  std::string Stored(uint32_t key);
  // Writes a value into table 32 as the manager's save does.
  void Store(uint32_t key, const void* data, uint32_t length);

  TempFolder folder;
  std::wstring driveRoot;       // the fake fixed drive, with a trailing backslash
  std::wstring defaultFolder;   // its download folder
  FakeDisk disk;
  ScriptedRunner runner;
  VelPtr<IVelIni> ini;
  std::wstring databasePath;

 private:
  void OpenManager();
  std::unique_ptr<CacheOverFile> files_;
  VelPtr<CDownloadMgr2> manager_;
  DownloadTaskRunner* taskRunner_;
};

DownloadRequest Request(const wchar_t* url, const wchar_t* fileName);

}  // namespace ludorax::testing
