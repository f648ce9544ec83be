// CDownloadMgr2: the download tasks of the main program. Its members are spread over units
// by area:
//   DownloadMgr2.cpp         creation, listeners and notices, the task commands and queries
//   DownloadFolders.cpp      options, folder checks and the choice of the download folder
//   DownloadPersistence.cpp  saving, the debounced save and loading of the tasks
// UI thread only: the maps, the tasks and their workflows belong to it.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "component/AsyncMsgHandler.h"
#include "component/AsyncWorkFlow.h"
#include "component/ComponentConstants.h"
#include "component/DownloadData.h"
#include "component/DownloadDiskProbe.h"
#include "component/DownloadTaskRunner.h"
#include "component/ICfgFile2.h"
#include "component/IDownloadMgr2.h"
#include "component/IVelIni.h"
#include "component/VelPluginImpl.h"

namespace ludorax {

class CDownloadMgr2 final : public VelPluginImpl<IDownloadMgr2, kClassDownloadMgr2>, public CAsyncMsgHandler {
 public:
  // Creator of the class: the shared cache and settings, the program's drive probe, the
  // program's task runner.
  static HRESULT STDMETHODCALLTYPE Create(IVelPlugin** out) noexcept;
  // The same over given parts (tests).
  static HRESULT CreateWith(VelPtr<ICfgFile2> cache, VelPtr<IVelIni> ini, DownloadDiskProbe& disk,
                            DownloadTaskRunner& runner, IVelPlugin** out) noexcept;

  // ---- IDownloadMgr2 ----
  BOOL STDMETHODCALLTYPE Init() noexcept override;
  BOOL STDMETHODCALLTYPE Uninit() noexcept override;
  BOOL STDMETHODCALLTYPE AddWindowListener(HWND window, UINT message) noexcept override;
  BOOL STDMETHODCALLTYPE RemoveWindowListener(HWND window) noexcept override;
  BOOL STDMETHODCALLTYPE EnableNotify(uint32_t on) noexcept override;
  BOOL STDMETHODCALLTYPE AddListener(IDownloadMgrListener* listener) noexcept override;
  BOOL STDMETHODCALLTYPE RemoveListener(IDownloadMgrListener* listener) noexcept override;
  uint32_t STDMETHODCALLTYPE AddAndStartTask(const DownloadRequest* request) noexcept override;
  BOOL STDMETHODCALLTYPE MoveTask(uint32_t taskId) noexcept override;
  BOOL STDMETHODCALLTYPE PauseTask(uint32_t taskId) noexcept override;
  BOOL STDMETHODCALLTYPE CancelTask(uint32_t taskId) noexcept override;
  BOOL STDMETHODCALLTYPE RemoveTask(uint32_t taskId, BOOL deleteFiles) noexcept override;
  BOOL STDMETHODCALLTYPE DeleteTaskFiles(uint32_t taskId) noexcept override;
  BOOL STDMETHODCALLTYPE RemoveAllTasks() noexcept override;
  BOOL STDMETHODCALLTYPE StartTask(uint32_t taskId) noexcept override;
  uint32_t STDMETHODCALLTYPE AddTask(const DownloadRequest* request) noexcept override;
  BOOL STDMETHODCALLTYPE ReloadOptions(BOOL silent) noexcept override;
  uint32_t STDMETHODCALLTYPE CheckFolder(const wchar_t* folder, uint32_t megabytes) noexcept override;
  BOOL STDMETHODCALLTYPE HasDownloadingTask() noexcept override;
  const wchar_t* STDMETHODCALLTYPE GetDownloadFolder(uint32_t unused1, uint32_t unused2,
                                                     uint32_t unused3) noexcept override;
  const wchar_t* STDMETHODCALLTYPE GetDefaultFolder() noexcept override;
  const wchar_t* STDMETHODCALLTYPE EnsureDownloadFolder() noexcept override;
  BOOL STDMETHODCALLTYPE GetTask(uint32_t taskId, IDownloadData** out) noexcept override;
  uint32_t STDMETHODCALLTYPE GetTaskIds(IVelDWORDList* ids) noexcept override;
  uint32_t STDMETHODCALLTYPE GetTaskIdsByState(uint32_t state, IVelDWORDList* ids) noexcept override;
  uint32_t STDMETHODCALLTYPE GetTotalSizeByState(uint32_t state) noexcept override;
  const wchar_t* STDMETHODCALLTYPE GetErrorText(uint32_t code) noexcept override;
  BOOL STDMETHODCALLTYPE GetStatusSummary(IVelString** text, uint32_t* kind, uint32_t* reserved, double* percent,
                                          uint32_t* count) noexcept override;
  BOOL STDMETHODCALLTYPE MarkTaskDeleted(uint32_t taskId) noexcept override;

  // Ignores every message: the manager is in the handler list only to be there.
  void OnMessage(const AsyncMessage* message) noexcept override;

  // ---- For the task workflows ----
  // Posts the notice to every listener window (in handle order), then tells every listener.
  void NotifyTaskState(uint32_t state, uint32_t taskId) noexcept;
  // A state change's notice, sent only while notices are on.
  void NotifyStateChange(const CDownloadData& task) noexcept;
  // Percent 0, the running workflow cancelled, the task's workflow started.
  void StartTaskWorkFlow(CDownloadData& task, bool targetPresent) noexcept;
  DownloadTaskRunner& Runner() noexcept { return *runner_; }

  // ---- Persistence ----
  // Rewrites the stored task list in one transaction of the cache. keep: the tasks keep their
  // live states (the store gets their saved form); else (shutdown) they take the saved form.
  bool SaveTasks(bool keep) noexcept;
  // Saves once no change came for a second; at most one such save is waiting.
  void ScheduleSaveTasks() noexcept;
  void LoadTasks() noexcept;

 private:
  CDownloadMgr2(VelPtr<ICfgFile2> cache, VelPtr<IVelIni> ini, DownloadDiskProbe& disk, DownloadTaskRunner& runner);
  ~CDownloadMgr2() override;

  CDownloadData* Find(uint32_t taskId) noexcept;
  // The task of a request that AddTask reuses, or null.
  CDownloadData* FindReusable(const DownloadRequest& request) noexcept;
  // The target AddTask builds for a request without a full path; empty when the request
  // names no plain file inside the download folder.
  std::wstring BuildTargetPath(const DownloadRequest& request) const;
  VelPtr<CDownloadData> Enlist(VelPtr<CDownloadData> task);
  void ForgetUrlsOf(uint32_t taskId) noexcept;
  // Sets the error and state, tells of it and cancels the task's workflow.
  void StopTask(uint32_t taskId, uint32_t error, uint32_t state) noexcept;
  void ReleaseTasks() noexcept;
  void WatchOptions() noexcept;
  static void STDMETHODCALLTYPE OnIniOptionChanged(void* context, const wchar_t* key);
  void ApplyConfiguredFolder(const std::wstring& configured) noexcept;
  static void SaveWorkFlow(void* manager, CAsyncWorkFlow* flow);
  std::vector<CDownloadData*> TasksInOrder() const;

  VelPtr<IVelIni> ini_;
  VelPtr<ICfgFile2> cache_;
  std::vector<uint32_t> cookies_;
  std::map<uint32_t, VelPtr<CDownloadData>> tasks_;
  std::map<HWND, UINT> windows_;
  std::map<std::wstring, uint32_t> urlIndex_;
  uint32_t notify_ = 1;
  std::wstring downloadFolder_;
  uint32_t notifyWhenDownload_ = 0;
  uint32_t delFile1Week_ = 0;
  std::set<IDownloadMgrListener*> listeners_;
  uint32_t lastChangeTick_ = 0;
  WorkFlowHandle saveFlow_ = nullptr;
  uint32_t lastTaskId_ = 0;
  DownloadDiskProbe* disk_;
  DownloadTaskRunner* runner_;
  bool initialised_ = false;
  bool uninitialised_ = false;
};

}  // namespace ludorax
