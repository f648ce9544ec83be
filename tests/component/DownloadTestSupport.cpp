#include "DownloadTestSupport.h"

#include <gtest/gtest.h>

#include "IniTestSupport.h"
#include "component/ComponentFactory.h"
#include "component/DownloadConstants.h"
#include "component/IVelAppInfo.h"
#include "component/VelIni.h"
#include "shared/TextHelpers.h"

namespace ludorax::testing {

void FakeDisk::Add(const std::wstring& prefix, Volume volume) { volumes[ToLowerCopy(prefix)] = std::move(volume); }

const FakeDisk::Volume* FakeDisk::Find(const std::wstring& path) const {
  const std::wstring lower = ToLowerCopy(path);
  const Volume* best = nullptr;
  size_t bestLength = 0;
  for (const auto& [prefix, volume] : volumes) {
    if (lower.rfind(prefix, 0) == 0 && prefix.size() >= bestLength) {
      best = &volume;
      bestLength = prefix.size();
    }
  }
  return best;
}

UINT FakeDisk::DriveType(const std::wstring& root) {
  const Volume* volume = Find(root);
  return volume ? volume->type : DRIVE_NO_ROOT_DIR;
}

bool FakeDisk::FreeBytes(const std::wstring& path, uint64_t* bytes) {
  const Volume* volume = Find(path);
  if (!volume || !volume->freeReadable) return false;
  *bytes = volume->freeBytes;
  return true;
}

bool FakeDisk::FileSystemName(const std::wstring& folder, std::wstring* name) {
  const Volume* volume = Find(folder);
  if (!volume) return false;
  *name = volume->fileSystem;
  return true;
}

void ScriptedRunner::StartTaskWorkFlow(CDownloadMgr2& manager, CDownloadData& task, bool targetPresent) {
  starts.push_back({task.Data().taskId, targetPresent});
  steps_.erase(&task);
  runs_.push_back({this, &manager, &task});
  ASSERT_EQ(StartWorkFlow({&ScriptedRunner::RunTask, &runs_.back()}, &task.Data().workFlow), S_OK);
}

void ScriptedRunner::RunTask(void* argument, CAsyncWorkFlow* flow) {
  const Run run = *static_cast<Run*>(argument);
  tagDownloadData& data = run.task->Data();
  data.state = kTaskQueued;
  run.manager->NotifyStateChange(*run.task);
  for (;;) {
    WaitForSignal(flow, run.task);
    std::deque<Step>& steps = run.runner->steps_[run.task];
    while (!steps.empty()) {
      const Step step = steps.front();
      steps.pop_front();
      data.state = step.state;
      data.percent = step.percent;
      run.manager->NotifyStateChange(*run.task);
      if (step.state >= kTaskPaused && step.state <= kTaskCancelled) return;
    }
  }
}

void ScriptedRunner::Advance(CDownloadData* task, uint32_t state, double percent) {
  steps_[task].push_back({state, percent});
  BroadcastSignal(task);
}

void InitTestApplicationInfo() {
  static const bool done = [] {
    EXPECT_EQ(CreateComponent(kComponentRegisterModules, nullptr), S_OK);
    VelPtr<IVelAppInfo> info;
    EXPECT_EQ(CreateComponentAs(kClassVelAppInfo, &info), S_OK);
    EXPECT_EQ(info->Init(L"LudoraxDownloadTests", L"Downloads"), S_OK);
    return true;
  }();
  (void)done;
}

ManagerBench::ManagerBench(DownloadTaskRunner* taskRunner) : taskRunner_(taskRunner ? taskRunner : &runner) {
  InitTestApplicationInfo();
  driveRoot = folder.Path() + L"\\drive\\";
  ::CreateDirectoryW(driveRoot.c_str(), nullptr);
  defaultFolder = driveRoot + L"Downloads";
  disk.roots = {driveRoot};
  disk.Add(driveRoot, {});
  databasePath = folder.File(L"cache.db");
  const std::wstring suffix = UniqueSuffix();
  VelPtr<IVelPlugin> plugin;
  EXPECT_EQ(CVelIni::CreateWithNames(folder.File(L"settings.ini").c_str(), (L"LudoraxDownloadIni" + suffix).c_str(),
                                     (L"LudoraxDownloadIniMutex" + suffix).c_str(), plugin.Put()),
            S_OK);
  ini = VelPtr<IVelIni>::Attach(static_cast<IVelIni*>(plugin.Detach()));
  OpenManager();
}

ManagerBench::~ManagerBench() {
  if (manager_) manager_->Uninit();
  manager_.Reset();
  if (files_) files_->cache->Close();
}

void ManagerBench::OpenManager() {
  files_ = std::make_unique<CacheOverFile>(databasePath);
  VelPtr<IVelPlugin> plugin;
  EXPECT_EQ(CDownloadMgr2::CreateWith(files_->cache, ini, disk, *taskRunner_, plugin.Put()), S_OK);
  manager_ = VelPtr<CDownloadMgr2>::Attach(static_cast<CDownloadMgr2*>(static_cast<IDownloadMgr2*>(plugin.Detach())));
}

CDownloadMgr2* ManagerBench::Restart(bool uninit) {
  if (uninit) manager_->Uninit();
  CloseAll();
  return Reopen();
}

void ManagerBench::CloseAll() {
  manager_.Reset();
  if (files_) files_->cache->Close();
  files_.reset();
}

CDownloadMgr2* ManagerBench::Reopen() {
  OpenManager();
  return manager_.Get();
}

CDownloadData* ManagerBench::Task(uint32_t taskId) {
  VelPtr<IDownloadData> task;
  if (!manager_->GetTask(taskId, task.Put())) return nullptr;
  return static_cast<CDownloadData*>(task.Get());  // the manager keeps its own reference
}

std::string ManagerBench::Stored(uint32_t key) {
  VelPtr<IVelBinaryBuffer> out = NewBuffer();
  if (FAILED(files_->cache->GetDW(kTaskTable, key, out.Get(), nullptr))) return {};
  return BytesOf(out.Get());
}

void ManagerBench::Store(uint32_t key, const void* data, uint32_t length) {
  ASSERT_EQ(files_->cache->SetDW(kTaskTable, key, data, length, 0, 0), S_OK);
}

DownloadRequest Request(const wchar_t* url, const wchar_t* fileName) {
  DownloadRequest request{};
  request.url = url;
  request.fileName = fileName;
  request.name = L"a task";
  request.type = 1;
  request.persist = 1;
  return request;
}

}  // namespace ludorax::testing
