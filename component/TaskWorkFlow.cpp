#include "component/TaskWorkFlow.h"

#include <windows.h>

#include <cstdio>
#include <iterator>
#include <optional>
#include <set>
#include <string>

#include "component/DownloadConstants.h"
#include "component/DownloadData.h"
#include "component/DownloadFiles.h"
#include "component/DownloadMgr2.h"
#include "component/DownloadTaskRecord.h"
#include "component/EngineDownloadFile.h"
#include "shared/Md5.h"
#include "shared/SystemHelpers.h"

namespace ludorax {

namespace {

// One mobile-game task at a time in the whole process.
WaitCounter g_mobileGameGate = 1;

// What a task's workflow starts with; the workflow takes it over at once.
struct TaskRun {
  CDownloadMgr2* manager;
  VelPtr<CDownloadData> task;
  bool targetPresent;
};

// The tasks with a run that has not wholly ended. A cancelled run is told its end at the
// cancel, but a pool step of it may still be busy with the task's files; the next run of the
// task waits for it. The signal of a run's end is the task's address.
std::set<const CDownloadData*>& TasksWithRuns() {
  static std::set<const CDownloadData*> tasks;
  return tasks;
}

class TaskRunClaim {
 public:
  TaskRunClaim(CAsyncWorkFlow* flow, const CDownloadData* task) : task_(task) {
    while (TasksWithRuns().count(task)) WaitForSignal(flow, task);
    try {
      TasksWithRuns().insert(task);
      claimed_ = true;
    } catch (...) {
      ::OutputDebugStringW(L"Download: out of memory; the run goes on unclaimed\n");
    }
  }
  ~TaskRunClaim() {
    if (!claimed_) return;
    TasksWithRuns().erase(task_);
    BroadcastSignal(task_);
  }
  TaskRunClaim(const TaskRunClaim&) = delete;
  TaskRunClaim& operator=(const TaskRunClaim&) = delete;

 private:
  const CDownloadData* task_;
  bool claimed_ = false;
};

// One task's run, on its workflow.
class TaskFlow {
 public:
  TaskFlow(CAsyncWorkFlow* flow, CDownloadMgr2& manager, CDownloadData& task) noexcept
      : flow_(flow), manager_(manager), task_(task), data_(task.Data()) {}

  void Run(bool targetPresent);

 private:
  // Sets the state and tells of it; a listener may have cancelled the run meanwhile.
  void Announce(uint32_t state) {
    data_.state = state;
    manager_.NotifyStateChange(task_);
    ThrowIfCancelled(flow_);
  }
  void AnnounceTargetFound();
  bool DownloadOneSource();
  void Finish(bool downloaded);
  static void OnDownloadProgress(void* flow, const DownloadProgress& progress);

  CAsyncWorkFlow* flow_;
  CDownloadMgr2& manager_;
  CDownloadData& task_;
  tagDownloadData& data_;
};

void TaskFlow::Run(bool targetPresent) {
  Announce(kTaskQueued);
  task_.SetStartTimeIfUnset(TaskTimeNow());
  const TaskRunClaim claim(flow_, &task_);
  if (targetPresent) {
    AnnounceTargetFound();
    return;
  }
  data_.sizeText[0] = L'\0';
  Announce(kTaskStarting);
  std::optional<CTaskMgrDownGuard> mobileGame;
  if (data_.category == kCategoryMobileGame) mobileGame.emplace(flow_);
  Announce(kTaskReady);
  const bool downloaded = data_.url[0] != L'\0' && DownloadOneSource();
  ThrowIfCancelled(flow_);
  Finish(downloaded);
}

void TaskFlow::AnnounceTargetFound() {
  Announce(kTaskTargetFound10);
  data_.percent = 0.0;
  Announce(kTaskTargetFound9);
  Announce(kTaskTargetFound12);
  Announce(SavedStateOf(kTaskTargetFound12));
}

bool TaskFlow::DownloadOneSource() {
  task_.SetStartTimeIfUnset(TaskTimeNow());
  std::wstring target = data_.fullPath;
  const size_t slash = target.rfind(L'\\');
  const std::wstring folder = slash == std::wstring::npos ? std::wstring() : target.substr(0, slash);
  if (manager_.CheckFolder(folder.c_str(), static_cast<uint32_t>(data_.size / kBytesPerMegabyte)) != kFolderUsable) {
    return false;
  }
  Announce(kTaskDownloading);
  std::wstring name = target.substr(slash + 1);
  if (!IsValidFileName(name)) {
    target = folder + L"\\" + name;
    CopyTaskText(data_.fullPath, target.c_str());
  }
  data_.startTick = ::GetTickCount();
  // The workflow's own copies: the pool steps read them while the task may change or go.
  const std::wstring url = data_.url;
  const std::wstring expectedMd5 = data_.expectedMd5;
  bool ok = !expectedMd5.empty() && FileExists(target) && VerifyFileMd5(flow_, expectedMd5, target);
  if (!ok) {
    uint32_t engineError = 0;
    ok = EngineDownloadFile(flow_, url, target, std::wstring(), std::wstring(), &engineError, &OnDownloadProgress, this);
    ThrowIfCancelled(flow_);
    if (ok && !expectedMd5.empty()) {
      ok = VerifyFileMd5(flow_, expectedMd5, target);
      if (!ok) ::OutputDebugStringW(L"Download: the file does not have the expected MD5\n");
    }
    if (engineError != 0) {
      wchar_t line[64];
      std::swprintf(line, std::size(line), L"Download: engine error %u\n", engineError);
      ::OutputDebugStringW(line);
    }
  }
  if (!ok) DeleteDownloadFiles(target);
  return ok;
}

void TaskFlow::Finish(bool downloaded) {
  if (downloaded) {
    data_.listTime = TaskTimeNow();
    data_.fileTime = FileTimeOf(data_.fullPath);
    Announce(kTaskCompleted);
    return;
  }
  // The folder's fault, when it is one, is set before anyone hears of the failure.
  const uint32_t code =
      manager_.CheckFolder(FolderPart(data_.fullPath).c_str(), static_cast<uint32_t>(data_.size / kBytesPerMegabyte));
  if (code == kTaskErrorFolderMissing || code == kTaskErrorFolderNotWritable || code == kTaskErrorFolderFull) {
    data_.error = code;
  }
  Announce(kTaskFailed);
}

void TaskFlow::OnDownloadProgress(void* flow, const DownloadProgress& progress) {
  TaskFlow& self = *static_cast<TaskFlow*>(flow);
  if (self.data_.size == 0) self.data_.size = static_cast<uint32_t>(progress.total);
  self.data_.percent = progress.percent;
  self.data_.speed = progress.speed;
  // Progress is told whatever the notices switch says.
  self.manager_.NotifyTaskState(kTaskDownloading, self.data_.taskId);
}

void TaskWorkFlow(void* argument, CAsyncWorkFlow* flow) {
  // Taken over before the first yield, while the starter's record still lives.
  const TaskRun run = std::move(*static_cast<TaskRun*>(argument));
  TaskFlow(flow, *run.manager, *run.task.Get()).Run(run.targetPresent);
}

// The pool step of the MD5 check.
bool FileHasMd5(const std::wstring& expected, const std::wstring& path) noexcept {
  try {
    return FileExists(path) && FileMatchesMd5(path, expected);
  } catch (...) {
    return false;
  }
}

}  // namespace

void StartTaskWorkFlow(CDownloadMgr2& manager, CDownloadData& task, bool targetPresent) noexcept {
  TaskRun run{&manager, VelPtr<CDownloadData>::Share(&task), targetPresent};
  if (SUCCEEDED(StartWorkFlow({&TaskWorkFlow, &run}, &task.Data().workFlow))) return;
  // Nothing runs the task: it ends failed rather than looking queued for ever.
  task.Data().state = kTaskFailed;
  manager.NotifyStateChange(task);
}

bool VerifyFileMd5(CAsyncWorkFlow* flow, const std::wstring& expected, const std::wstring& path) {
  if (expected.empty() || path.empty()) return false;
  bool match = false;
  {
    ThreadPoolScope pool = SwitchToThreadPool(flow);
    match = FileHasMd5(expected, path);
  }
  ThrowIfCancelled(flow);
  return match;
}

CTaskMgrDownGuard::CTaskMgrDownGuard(CAsyncWorkFlow* flow) : unit_(flow, &g_mobileGameGate) {}

}  // namespace ludorax
