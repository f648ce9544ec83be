#include "shell/DownloadManager.h"

#include <new>
#include <utility>

#include "component/ComponentFactory.h"
#include "component/DownloadConstants.h"
#include "shared/DebugTrace.h"
#include "shared/PostedPayload.h"
#include "shared/SetupConf.h"
#include "shared/SystemConstants.h"
#include "shared/TextHelpers.h"
#include "shell/DownloadFacadeConstants.h"
#include "shell/SetupConfListener.h"

namespace ludorax {

namespace {

bool IsEndState(uint32_t state) { return state >= kTaskPaused && state <= kTaskCancelled; }

bool IsRunningState(uint32_t state) { return state >= kTaskQueued && state <= kTaskDownloading; }

// The settings whose changes the facade mirrors into the shared options.
constexpr int kListenedSettings[] = {kSetupDownloadDir, kSetupSpeed1, kSetupSpeed3, kSetupSpeedLimit};

}  // namespace

DownloadManager* DownloadManager::Instance() {
  static DownloadManager* facade = new (std::nothrow) DownloadManager();  // lives to the end of the process
  return facade;
}

DownloadManager::DownloadManager() = default;

DownloadManager::~DownloadManager() { Shutdown(); }

BOOL DownloadManager::Init() {
  if (manager_) return TRUE;
  if (!registeredComponents_) {
    if (FAILED(CreateComponent(kComponentRegisterModules, nullptr))) return FALSE;
    registeredComponents_ = true;
  }
  if (!appInfo_ && FAILED(CreateComponentAs(kClassVelAppInfo, &appInfo_))) return FALSE;
  if (FAILED(appInfo_->Init(kUserDataFolderName, kDownloadSubFolder))) return FALSE;
  // Made after the application info: its creation reads the options and the stored tasks.
  VelPtr<IDownloadMgr2> manager;
  if (FAILED(CreateComponentAs(kClassDownloadMgr2, &manager))) return FALSE;
  VelPtr<IVelIni> options;
  if (FAILED(CreateComponentAs(kClassVelIni, &options))) TraceDebug(L"DownloadManager: no shared options\n");
  return AttachParts(std::move(manager), std::move(options), *CSetupConf::GetInstance()) ? TRUE : FALSE;
}

BOOL DownloadManager::InitWith(VelPtr<IDownloadMgr2> manager, VelPtr<IVelIni> options, CSetupConf& settings) {
  if (manager_) return TRUE;
  return AttachParts(std::move(manager), std::move(options), settings) ? TRUE : FALSE;
}

bool DownloadManager::AttachParts(VelPtr<IDownloadMgr2> manager, VelPtr<IVelIni> options, CSetupConf& settings) {
  if (!manager || !calls_.Open()) return false;
  try {
    auto listener = std::make_shared<SetupConfListener>(*this, settings);
    listeners_.push_back(listener);
    for (int key : kListenedSettings) settings.AddListener(key, listener);
  } catch (...) {
    calls_.Close();
    return false;
  }
  manager_ = std::move(manager);
  options_ = std::move(options);
  manager_->AddListener(this);
  return true;
}

void DownloadManager::Shutdown() {
  calls_.Close();  // other threads' calls end here, unanswered
  for (const auto& listener : listeners_) listener->Detach();
  listeners_.clear();
  if (manager_) {
    manager_->RemoveListener(this);
    manager_->Uninit();
    manager_.Reset();
  }
  targets_.clear();
  options_.Reset();
  appInfo_.Reset();
  if (std::exchange(registeredComponents_, false)) CreateComponent(kComponentReleaseShared, nullptr);
}

uint32_t DownloadManager::AddTask(uint32_t category, uint32_t size, const wchar_t* url, const wchar_t* fileName,
                                  const wchar_t* targetPath, const wchar_t* expectedMd5, const wchar_t* note,
                                  uint32_t persist, const DownloadTarget* target, std::stop_token stop) {
  DownloadRequest request{};
  request.type = kTaskTypeInitial;
  request.size = size;
  request.url = url;
  request.fileName = fileName;
  request.fullPath = targetPath;
  request.expectedMd5 = expectedMd5;
  request.note = note;
  request.category = category;
  request.persist = persist;
  uint32_t taskId = 0;
  calls_.Run(
      [&] {
        if (!manager_) return;
        adding_ = true;
        endsWhileAdding_.clear();
        taskId = manager_->AddAndStartTask(&request);
        adding_ = false;
        if (taskId != 0 && target) targets_[taskId] = *target;
        for (uint32_t ended : std::exchange(endsWhileAdding_, {})) TellTarget(ended);
      },
      stop);
  return taskId;
}

uint32_t DownloadManager::AddAndStartTask(const DownloadRequest& request, std::stop_token stop) {
  uint32_t taskId = 0;
  calls_.Run(
      [&] {
        if (manager_) taskId = manager_->AddAndStartTask(&request);
      },
      stop);
  return taskId;
}

bool DownloadManager::AskTaskState(uint32_t taskId, std::stop_token stop, bool* exists, uint32_t* state) {
  *exists = false;
  *state = 0;
  bool asked = false;
  calls_.Run(
      [&] {
        if (!manager_) return;
        asked = true;
        VelPtr<IDownloadData> task;
        if (!manager_->GetTask(taskId, task.Put()) || !task) return;
        *exists = true;
        *state = task->GetState();
      },
      stop);
  return asked;
}

bool DownloadManager::IsTaskRunning(uint32_t taskId, std::stop_token stop) {
  bool exists = false;
  uint32_t state = 0;
  return AskTaskState(taskId, stop, &exists, &state) && exists && IsRunningState(state);
}

bool DownloadManager::IsTaskFinished(uint32_t taskId, std::stop_token stop) {
  bool exists = false;
  uint32_t state = 0;
  // Unasked (the manager is gone, or the caller stops), the task is no longer there for it.
  if (!AskTaskState(taskId, stop, &exists, &state)) return true;
  return !exists || state == kTaskFailed || state == kTaskCancelled;
}

void STDMETHODCALLTYPE DownloadManager::OnEvent(uint32_t event, uint32_t state, uint32_t taskId) {
  if (event != kDownloadEventStateChanged || !IsEndState(state)) return;
  try {
    if (adding_) {
      endsWhileAdding_.push_back(taskId);
      return;
    }
    TellTarget(taskId);
  } catch (...) {
    TraceDebug(L"DownloadManager: out of memory; a task's end is not told\n");
  }
}

void DownloadManager::TellTarget(uint32_t taskId) const {
  const auto found = targets_.find(taskId);
  if (found == targets_.end() || !found->second.window) return;
  const DownloadTarget& target = found->second;
  if (!target.heapText) {
    ::PostMessageW(target.window, target.message, target.wParam, target.lParam);
    return;
  }
  PostPayload(target.window, target.message, target.wParam, WideCopyAlloc(*target.heapText));
}

std::wstring DownloadManager::GetDownloadFolder() {
  std::wstring folder;
  calls_.Run([&] {
    VelPtr<IVelString> value;
    if (options_ && options_->GetString(kOptionDownloadFolder, value.Put()) && value) folder = value->GetString();
  });
  return folder;
}

bool DownloadManager::SetDownloadFolder(const wchar_t* folder) {
  if (!folder) return false;
  bool set = false;
  calls_.Run([&] {
    if (!options_) return;
    VelPtr<IVelString> current;
    if (options_->GetString(kOptionDownloadFolder, current.Put()) && current &&
        ToLowerCopy(current->GetString()) == ToLowerCopy(folder)) {
      set = true;
      return;
    }
    if (!options_->SetString(kOptionDownloadFolder, folder, FALSE)) return;
    if (manager_) manager_->ReloadOptions(FALSE);
    set = true;
  });
  return set;
}

bool DownloadManager::SetSpeedLimit(uint32_t bytesPerSecond) {
  bool set = false;
  calls_.Run([&] {
    if (!options_) return;
    uint32_t current = 0;
    if (options_->GetDWORD(kOptionLimitSpeed, &current) && current == bytesPerSecond) {
      set = true;
      return;
    }
    if (!options_->SetDWORD(kOptionLimitSpeed, bytesPerSecond)) return;
    if (manager_) manager_->ReloadOptions(FALSE);
    set = true;
  });
  return set;
}

}  // namespace ludorax
