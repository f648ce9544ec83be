#include "component/DownloadMgr2.h"

#include <cstdio>
#include <new>

#include "component/ComponentFactory.h"
#include "component/DownloadConstants.h"
#include "component/DownloadFiles.h"
#include "component/PluginString.h"
#include "shared/Md5.h"
#include "shared/SystemHelpers.h"
#include "shared/TextHelpers.h"

namespace ludorax {

namespace {

bool IsEmptyText(const wchar_t* text) noexcept { return !text || !*text; }

// A plain file name: something, with no folder part, no drive and no way up.
bool IsPlainFileName(const wchar_t* name) {
  if (IsEmptyText(name)) return false;
  const std::wstring_view text(name);
  if (text.find_first_of(L"\\/:") != std::wstring_view::npos) return false;
  return text != L"." && text != L"..";
}

bool IsActiveState(uint32_t state) noexcept {
  return state == kTaskStarting || state == kTaskReady || state == kTaskDownloading;
}

}  // namespace

// ---- Creation ----

CDownloadMgr2::CDownloadMgr2(VelPtr<ICfgFile2> cache, VelPtr<IVelIni> ini, DownloadDiskProbe& disk,
                             DownloadTaskRunner& runner)
    : ini_(std::move(ini)), cache_(std::move(cache)), disk_(&disk), runner_(&runner) {
  RegisterAsyncMsgHandler(this);
}

CDownloadMgr2::~CDownloadMgr2() {
  CancelWorkFlow(&saveFlow_);
  if (ini_) {
    for (uint32_t cookie : cookies_) ini_->Unwatch(cookie);
  }
  ReleaseTasks();
}

HRESULT STDMETHODCALLTYPE CDownloadMgr2::Create(IVelPlugin** out) noexcept {
  return CreateWith(nullptr, nullptr, ProgramDownloadDiskProbe(), ProgramTaskRunner(), out);
}

HRESULT CDownloadMgr2::CreateWith(VelPtr<ICfgFile2> cache, VelPtr<IVelIni> ini, DownloadDiskProbe& disk,
                                  DownloadTaskRunner& runner, IVelPlugin** out) noexcept {
  CDownloadMgr2* manager = nullptr;
  try {
    manager = new CDownloadMgr2(std::move(cache), std::move(ini), disk, runner);
  } catch (...) {
    return E_OUTOFMEMORY;
  }
  if (!manager->Init()) ::OutputDebugStringW(L"Download manager: no cache or settings; no options and no tasks\n");
  return StoreNewComponent(static_cast<IDownloadMgr2*>(manager), out);
}

BOOL STDMETHODCALLTYPE CDownloadMgr2::Init() noexcept {
  if (initialised_) return TRUE;
  if (!cache_ && FAILED(CreateComponentAs(kClassVelCfgFile2, &cache_))) return FALSE;
  if (!ini_ && FAILED(CreateComponentAs(kClassVelIni, &ini_))) return FALSE;
  initialised_ = true;
  WatchOptions();
  ReloadOptions(TRUE);
  LoadTasks();
  return TRUE;
}

BOOL STDMETHODCALLTYPE CDownloadMgr2::Uninit() noexcept {
  if (uninitialised_) return TRUE;
  uninitialised_ = true;
  // The waiting debounced save would otherwise run on a manager that is going.
  CancelWorkFlow(&saveFlow_);
  SaveTasks(false);
  windows_.clear();
  ReleaseTasks();
  if (ini_) {
    for (uint32_t cookie : cookies_) ini_->Unwatch(cookie);
  }
  cookies_.clear();
  return TRUE;
}

void CDownloadMgr2::ReleaseTasks() noexcept {
  // Each task's end cancels its workflow.
  std::map<uint32_t, VelPtr<CDownloadData>> tasks;
  tasks.swap(tasks_);
  urlIndex_.clear();
  for (auto& [id, task] : tasks) CancelWorkFlow(&task->Data().workFlow);
}

void CDownloadMgr2::OnMessage(const AsyncMessage*) noexcept {}

// ---- Listeners and notices ----

BOOL STDMETHODCALLTYPE CDownloadMgr2::AddWindowListener(HWND window, UINT message) noexcept {
  try {
    windows_[window] = message;
  } catch (...) {
    return FALSE;
  }
  return TRUE;
}

BOOL STDMETHODCALLTYPE CDownloadMgr2::RemoveWindowListener(HWND window) noexcept {
  windows_.erase(window);
  return TRUE;
}

BOOL STDMETHODCALLTYPE CDownloadMgr2::EnableNotify(uint32_t on) noexcept {
  notify_ = on;
  return TRUE;
}

BOOL STDMETHODCALLTYPE CDownloadMgr2::AddListener(IDownloadMgrListener* listener) noexcept {
  if (!listener) return FALSE;
  try {
    listeners_.insert(listener);
  } catch (...) {
    return FALSE;
  }
  return TRUE;
}

BOOL STDMETHODCALLTYPE CDownloadMgr2::RemoveListener(IDownloadMgrListener* listener) noexcept {
  listeners_.erase(listener);
  return TRUE;
}

void CDownloadMgr2::NotifyTaskState(uint32_t state, uint32_t taskId) noexcept {
  try {
    // Copies: a listener may add or remove listeners while it is told.
    const std::map<HWND, UINT> windows = windows_;
    for (const auto& [window, message] : windows) {
      ::PostMessageW(window, message, MAKEWPARAM(state, kDownloadEventStateChanged), static_cast<LPARAM>(taskId));
    }
    const std::vector<IDownloadMgrListener*> listeners(listeners_.begin(), listeners_.end());
    for (IDownloadMgrListener* listener : listeners) {
      if (listeners_.count(listener)) listener->OnEvent(kDownloadEventStateChanged, state, taskId);
    }
  } catch (...) {
    ::OutputDebugStringW(L"Download manager: a notice was lost\n");
  }
}

void CDownloadMgr2::NotifyStateChange(const CDownloadData& task) noexcept {
  if (notify_) NotifyTaskState(task.Data().state, task.Data().taskId);
}

// ---- Tasks ----

CDownloadData* CDownloadMgr2::Find(uint32_t taskId) noexcept {
  auto found = tasks_.find(taskId);
  return found == tasks_.end() ? nullptr : found->second.Get();
}

std::vector<CDownloadData*> CDownloadMgr2::TasksInOrder() const {
  std::vector<CDownloadData*> tasks;
  tasks.reserve(tasks_.size());
  for (const auto& [id, task] : tasks_) tasks.push_back(task.Get());
  return tasks;
}

VelPtr<CDownloadData> CDownloadMgr2::Enlist(VelPtr<CDownloadData> task) {
  tagDownloadData& data = task->Data();
  data.taskId = ++lastTaskId_;
  if (data.url[0]) urlIndex_[data.url] = data.taskId;
  tasks_[data.taskId] = task;
  return task;
}

void CDownloadMgr2::ForgetUrlsOf(uint32_t taskId) noexcept {
  for (auto entry = urlIndex_.begin(); entry != urlIndex_.end();) {
    entry = entry->second == taskId ? urlIndex_.erase(entry) : std::next(entry);
  }
}

void CDownloadMgr2::StartTaskWorkFlow(CDownloadData& task, bool targetPresent) noexcept {
  task.Data().percent = 0.0;
  CancelWorkFlow(&task.Data().workFlow);
  runner_->StartTaskWorkFlow(*this, task, targetPresent);
}

CDownloadData* CDownloadMgr2::FindReusable(const DownloadRequest& request) noexcept {
  if (request.callerId != 0) {
    for (const auto& [id, task] : tasks_) {
      if (task->Data().callerId == request.callerId && task->Data().state != kTaskNeverRun) return task.Get();
    }
    return nullptr;
  }
  if (IsEmptyText(request.url)) return nullptr;
  auto indexed = urlIndex_.find(request.url);
  if (indexed == urlIndex_.end()) return nullptr;
  CDownloadData* task = Find(indexed->second);
  return task && task->Data().state != kTaskNeverRun ? task : nullptr;
}

std::wstring CDownloadMgr2::BuildTargetPath(const DownloadRequest& request) const {
  std::wstring name;
  if (request.category == kCategoryMobileGame) {
    // The target is named after the digest: it must be one, or the path could go anywhere.
    if (IsEmptyText(request.expectedMd5) || !IsHexDigest(request.expectedMd5)) return {};
    name = std::wstring(request.expectedMd5) + kMobileGameExtension;
  } else {
    if (!IsPlainFileName(request.fileName)) return {};
    name = request.fileName;
  }
  if (downloadFolder_.empty()) return {};
  const std::wstring path = downloadFolder_ + L"\\" + name;
  // The task's field holds the path whole, or it would name another file.
  return path.size() < kTaskFullPathChars ? path : std::wstring();
}

uint32_t STDMETHODCALLTYPE CDownloadMgr2::AddTask(const DownloadRequest* request) noexcept {
  if (!request) return 0;
  try {
    std::wstring target;
    if (IsEmptyText(request->fullPath)) {
      target = BuildTargetPath(*request);
      if (target.empty()) {
        ::OutputDebugStringW(L"Download manager: a request naming no plain file in the download folder is refused\n");
        return 0;
      }
    }
    CDownloadData* task = FindReusable(*request);
    const bool isNew = task == nullptr;
    if (isNew) {
      VelPtr<CDownloadData> made = CDownloadData::New();
      if (!made) return 0;
      made->Data().callerId = request->callerId;
      CopyTaskText(made->Data().url, IsEmptyText(request->url) ? nullptr : request->url);
      task = Enlist(std::move(made)).Get();
    }
    tagDownloadData& data = task->Data();
    data.type = request->type;
    data.state = request->type == kRequestTypeDownloaded ? kTaskCompleted : kTaskQueued;
    data.extraId2 = request->extraId2;
    data.reserved = request->reserved;
    data.category = request->category;
    data.persist = request->persist;
    data.error = kTaskErrorNone;
    data.startTick = ::GetTickCount();
    data.newMark = isNew ? 1 : 0;
    if (request->extraId1 != 0) data.extraId1 = request->extraId1;
    if (!IsEmptyText(request->name)) CopyTaskText(data.name, request->name);
    if (!IsEmptyText(request->fileName)) CopyTaskText(data.fileName, request->fileName);
    if (!IsEmptyText(request->note)) CopyTaskText(data.note, request->note);
    if (!IsEmptyText(request->url)) CopyTaskText(data.url, request->url);
    if (!IsEmptyText(request->pageText)) CopyTaskText(data.pageText, request->pageText);
    CopyTaskText(data.fullPath, IsEmptyText(request->fullPath) ? target.c_str() : request->fullPath);
    data.size = request->size;
    if (!IsEmptyText(request->expectedMd5)) CopyTaskText(data.expectedMd5, request->expectedMd5);
    if (isNew) ScheduleSaveTasks();
    return data.taskId;
  } catch (...) {
    ::OutputDebugStringW(L"Download manager: out of memory while adding a task\n");
    return 0;
  }
}

uint32_t STDMETHODCALLTYPE CDownloadMgr2::AddAndStartTask(const DownloadRequest* request) noexcept {
  const uint32_t taskId = AddTask(request);
  CDownloadData* task = Find(taskId);
  if (!task || task->Data().state == kTaskNeverRun) return 0;
  StartTaskWorkFlow(*task, false);
  return taskId;
}

BOOL STDMETHODCALLTYPE CDownloadMgr2::MoveTask(uint32_t taskId) noexcept {
  CDownloadData* task = Find(taskId);
  if (!task) return FALSE;
  tagDownloadData& data = task->Data();
  try {
    const std::wstring fullPath = data.fullPath;
    const std::wstring folder = FolderPart(fullPath);
    const uint32_t check = CheckFolder(folder.c_str(), static_cast<uint32_t>(data.size / kBytesPerMegabyte));
    const bool unusable =
        check == kTaskErrorFolderMissing || check == kTaskErrorFolderNotWritable || check == kTaskErrorFolderFull;
    if (unusable && ToLowerCopy(folder) != ToLowerCopy(downloadFolder_)) {
      // Only restored tasks have a short name; a task of this run keeps its own file name.
      const std::wstring name = data.shortName[0] ? std::wstring(data.shortName) : FileNamePart(fullPath);
      const std::wstring moved = downloadFolder_ + L"\\" + name;
      if (!name.empty() && moved.size() < kTaskFullPathChars) {
        DeleteDownloadFiles(fullPath);
        CopyTaskText(data.fullPath, moved.c_str());
      }
    }
  } catch (...) {
    ::OutputDebugStringW(L"Download manager: out of memory while moving a task\n");
  }
  data.error = kTaskErrorNone;
  data.startTick = ::GetTickCount();
  StartTaskWorkFlow(*task, false);
  return TRUE;
}

void CDownloadMgr2::StopTask(uint32_t taskId, uint32_t error, uint32_t state) noexcept {
  if (CDownloadData* task = Find(taskId)) {
    task->Data().error = error;
    task->Data().state = state;
    NotifyStateChange(*task);
    CancelWorkFlow(&task->Data().workFlow);
  }
}

BOOL STDMETHODCALLTYPE CDownloadMgr2::PauseTask(uint32_t taskId) noexcept {
  StopTask(taskId, kTaskErrorPaused, kTaskPaused);
  return TRUE;
}

BOOL STDMETHODCALLTYPE CDownloadMgr2::CancelTask(uint32_t taskId) noexcept {
  StopTask(taskId, kTaskErrorCancelled, kTaskCancelled);
  return TRUE;
}

BOOL STDMETHODCALLTYPE CDownloadMgr2::RemoveTask(uint32_t taskId, BOOL deleteFiles) noexcept {
  CancelTask(taskId);
  auto found = tasks_.find(taskId);
  if (found == tasks_.end()) return TRUE;
  VelPtr<CDownloadData> task = std::move(found->second);
  tasks_.erase(found);
  ForgetUrlsOf(taskId);
  if (deleteFiles) {
    CancelWorkFlow(&task->Data().workFlow);
    try {
      DeleteDownloadFiles(task->Data().fullPath);
    } catch (...) {
    }
  }
  task.Reset();
  ScheduleSaveTasks();
  return TRUE;
}

BOOL STDMETHODCALLTYPE CDownloadMgr2::DeleteTaskFiles(uint32_t taskId) noexcept {
  if (CDownloadData* task = Find(taskId)) {
    try {
      DeleteDownloadFiles(task->Data().fullPath);
    } catch (...) {
    }
  }
  return TRUE;
}

BOOL STDMETHODCALLTYPE CDownloadMgr2::RemoveAllTasks() noexcept {
  std::vector<uint32_t> ids;
  try {
    for (const auto& [id, task] : tasks_) ids.push_back(id);
  } catch (...) {
    return FALSE;
  }
  for (uint32_t id : ids) RemoveTask(id, FALSE);
  return TRUE;
}

BOOL STDMETHODCALLTYPE CDownloadMgr2::StartTask(uint32_t taskId) noexcept {
  CDownloadData* task = Find(taskId);
  if (!task) return FALSE;
  bool present = false;
  try {
    present = FileExists(task->Data().fullPath);
  } catch (...) {
  }
  StartTaskWorkFlow(*task, present);
  return TRUE;
}

BOOL STDMETHODCALLTYPE CDownloadMgr2::MarkTaskDeleted(uint32_t taskId) noexcept {
  CDownloadData* task = Find(taskId);
  if (!task) return FALSE;
  task->Data().state = kTaskDeleted;
  NotifyStateChange(*task);
  CancelWorkFlow(&task->Data().workFlow);
  return TRUE;
}

// ---- Queries ----

BOOL STDMETHODCALLTYPE CDownloadMgr2::HasDownloadingTask() noexcept {
  for (const auto& [id, task] : tasks_) {
    if (task->Data().state == kTaskDownloading) return TRUE;
  }
  return FALSE;
}

BOOL STDMETHODCALLTYPE CDownloadMgr2::GetTask(uint32_t taskId, IDownloadData** out) noexcept {
  if (!out) return FALSE;
  CDownloadData* task = Find(taskId);
  if (!task) return FALSE;
  task->AddRef();
  *out = task;
  return TRUE;
}

uint32_t STDMETHODCALLTYPE CDownloadMgr2::GetTaskIds(IVelDWORDList* ids) noexcept {
  if (ids) {
    ids->Clear();
    for (const auto& [id, task] : tasks_) ids->Add(id);
  }
  return static_cast<uint32_t>(tasks_.size());
}

uint32_t STDMETHODCALLTYPE CDownloadMgr2::GetTaskIdsByState(uint32_t state, IVelDWORDList* ids) noexcept {
  if (ids) ids->Clear();
  uint32_t count = 0;
  for (const auto& [id, task] : tasks_) {
    if (task->Data().state != state) continue;
    if (ids) ids->Add(id);
    ++count;
  }
  return count;
}

uint32_t STDMETHODCALLTYPE CDownloadMgr2::GetTotalSizeByState(uint32_t state) noexcept {
  uint32_t total = 0;
  for (const auto& [id, task] : tasks_) {
    if (task->Data().state == state) total += task->Data().size;
  }
  return total;
}

const wchar_t* STDMETHODCALLTYPE CDownloadMgr2::GetErrorText(uint32_t code) noexcept {
  static wchar_t text[kErrorTextBufferChars];
  CopyTaskText(text, code < std::size(kDownloadErrorTexts) ? kDownloadErrorTexts[code] : L"");
  return text;
}

BOOL STDMETHODCALLTYPE CDownloadMgr2::GetStatusSummary(IVelString** text, uint32_t* kind, uint32_t* reserved,
                                                       double* percent, uint32_t* count) noexcept {
  uint32_t active = 0;
  uint32_t paused = 0;
  uint32_t done = 0;
  double activeSum = 0.0;
  double pausedSum = 0.0;
  for (const auto& [id, task] : tasks_) {
    const tagDownloadData& data = task->Data();
    if (IsActiveState(data.state)) {
      ++active;
      activeSum += data.percent;
    } else if (data.state == kTaskPaused) {
      ++paused;
      pausedSum += data.percent;
    } else {
      ++done;
    }
  }
  uint32_t summaryKind = 0;
  uint32_t summaryCount = done;
  double average = 0.0;
  if (active > 0) {
    summaryKind = kTaskDownloading;
    summaryCount = active;
    average = activeSum / active;
  } else if (paused > 0) {
    summaryKind = kTaskPaused;
    summaryCount = paused;
    average = pausedSum / paused;
  }
  if (kind) *kind = summaryKind;
  if (reserved) *reserved = 0;
  if (percent) *percent = average;
  if (count) *count = summaryCount;
  if (text) {
    wchar_t line[128] = L"";
    if (summaryKind == 0 && summaryCount > 0) {
      std::swprintf(line, std::size(line), kSummaryDoneFormat, static_cast<int>(summaryCount));
    } else if (summaryKind == kTaskPaused) {
      std::swprintf(line, std::size(line), kSummaryPausedFormat, static_cast<int>(summaryCount), average);
    }
    if (FAILED(MakePluginString(line, text))) *text = nullptr;
  }
  return TRUE;
}

}  // namespace ludorax
