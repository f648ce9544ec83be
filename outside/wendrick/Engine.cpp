#include "outside/wendrick/Engine.h"

#include <windows.h>

#include <algorithm>

#include "outside/wendrick/TaskRequest.h"
#include "outside/wendrick/TransferSettings.h"

namespace ludorax::wendrick {

namespace {

bool SamePath(const std::wstring& a, const std::wstring& b) {
  return ::CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()), TRUE) ==
         CSTR_EQUAL;
}

// Transfer threads run this module's code: once one has started, the module stays
// loaded until the process ends, whatever its loader does.
void PinModule() {
  HMODULE self = nullptr;
  ::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                       reinterpret_cast<LPCWSTR>(&PinModule), &self);
}

}  // namespace

Engine& Engine::Instance() {
  static Engine engine;
  return engine;
}

Engine::Engine() : limiter_([] { return ::GetTickCount64(); }) {}

DownloadEngineTask Engine::CreateTask(const DownloadEngineTaskParams& params) {
  TaskRequest request;
  if (!ReadTaskRequest(params, &request)) return 0;
  auto task = std::make_shared<DownloadTask>(std::move(request), CurrentTransferTimeouts(), limiter_);
  std::lock_guard lock(mutex_);
  JoinEnded();
  // Ids are never 0 and not given twice while a task holds one.
  do {
    ++lastId_;
  } while (lastId_ == 0 || tasks_.count(lastId_) != 0);
  tasks_.emplace(lastId_, std::move(task));
  return lastId_;
}

bool Engine::StartTask(DownloadEngineTask id) {
  std::lock_guard lock(mutex_);
  JoinEnded();
  const auto it = tasks_.find(id);
  if (it == tasks_.end()) return false;
  static std::once_flag pinned;
  std::call_once(pinned, PinModule);
  DownloadTask& task = *it->second;
  return task.Start([this, &task] { ClaimTarget(task); });
}

bool Engine::QueryTask(DownloadEngineTask id, DownloadEngineTaskInfo* info) {
  const std::shared_ptr<DownloadTask> task = Find(id);
  return task && info && task->Query(info);
}

bool Engine::EndTask(DownloadEngineTask id) {
  std::shared_ptr<DownloadTask> task;
  {
    std::lock_guard lock(mutex_);
    JoinEnded();
    const auto it = tasks_.find(id);
    if (it == tasks_.end()) return false;
    task = std::move(it->second);
    tasks_.erase(it);
  }
  task->Stop(0);
  std::lock_guard lock(mutex_);
  if (!task->Finished()) ended_.push_back(std::move(task));
  else task->Join();
  return true;
}

std::shared_ptr<DownloadTask> Engine::Find(DownloadEngineTask id) {
  std::lock_guard lock(mutex_);
  const auto it = tasks_.find(id);
  return it == tasks_.end() ? nullptr : it->second;
}

void Engine::ClaimTarget(const DownloadTask& claimant) {
  std::vector<std::shared_ptr<DownloadTask>> others;
  {
    std::lock_guard lock(mutex_);
    for (const auto& [id, task] : tasks_) {
      if (task.get() != &claimant && SamePath(task->Target(), claimant.Target())) others.push_back(task);
    }
  }
  for (const auto& task : others) task->Stop(kTaskStateStopped);
}

void Engine::JoinEnded() {
  const auto finished = std::stable_partition(ended_.begin(), ended_.end(),
                                              [](const std::shared_ptr<DownloadTask>& t) { return !t->Finished(); });
  for (auto it = finished; it != ended_.end(); ++it) (*it)->Join();
  ended_.erase(finished, ended_.end());
}

}  // namespace ludorax::wendrick
