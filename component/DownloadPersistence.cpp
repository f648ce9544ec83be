// The download manager's stored tasks: table 32 of the value cache.
#include <cstring>
#include <vector>

#include "component/DownloadConstants.h"
#include "component/DownloadFiles.h"
#include "component/DownloadMgr2.h"
#include "component/DownloadTaskRecord.h"
#include "component/VelBinaryBuffer.h"
#include "component/VelCfgFile2.h"
#include "component/WorkFlowTimer.h"
#include "shared/SystemHelpers.h"

namespace ludorax {

namespace {

VelPtr<IVelBinaryBuffer> NewBuffer() noexcept {
  VelPtr<IVelPlugin> plugin;
  if (FAILED(CVelBinaryBuffer::Create(plugin.Put()))) return nullptr;
  return VelPtr<IVelBinaryBuffer>::Attach(static_cast<IVelBinaryBuffer*>(plugin.Detach()));
}

struct SaveJob {
  ICfgFile2* cache;
  const std::vector<CDownloadData*>* tasks;
  bool keep;
};

// The whole save, inside the store's transaction: a failure (or a crash) before its end
// leaves the previous list as it was.
HRESULT WriteTaskTable(void* context) {
  const SaveJob& job = *static_cast<const SaveJob*>(context);
  job.cache->DropTable(kTaskTable);
  if (job.tasks->empty()) return S_OK;  // the table stays dropped
  std::vector<uint32_t> keys;
  DownloadTaskRecord record;
  for (CDownloadData* task : *job.tasks) {
    tagDownloadData& data = task->Data();
    if (data.persist != 1) continue;
    const uint32_t saved = SavedStateOf(data.state);
    PackTaskRecord(data, saved, &record);
    if (!job.keep) data.state = saved;
    if (SUCCEEDED(job.cache->SetDW(kTaskTable, data.taskId, &record, sizeof record, 0, 0))) keys.push_back(data.taskId);
  }
  if (keys.empty()) return S_OK;
  return job.cache->SetDW(kTaskTable, kTaskKeyListKey, keys.data(), static_cast<uint32_t>(keys.size() * sizeof(uint32_t)),
                          0, 0);
}

}  // namespace

bool CDownloadMgr2::SaveTasks(bool keep) noexcept {
  if (!cache_) return false;
  try {
    const std::vector<CDownloadData*> tasks = TasksInOrder();
    SaveJob job{cache_.Get(), &tasks, keep};
    return SUCCEEDED(RunCacheTransaction(cache_.Get(), &WriteTaskTable, &job));
  } catch (...) {
    ::OutputDebugStringW(L"Download manager: out of memory while saving the tasks\n");
    return false;
  }
}

void CDownloadMgr2::ScheduleSaveTasks() noexcept {
  // After the shutdown save nothing may write over it.
  if (uninitialised_) return;
  lastChangeTick_ = ::GetTickCount();
  if (saveFlow_) return;
  if (FAILED(StartWorkFlow({&CDownloadMgr2::SaveWorkFlow, this}, &saveFlow_))) SaveTasks(true);
}

void CDownloadMgr2::SaveWorkFlow(void* context, CAsyncWorkFlow* flow) {
  auto* manager = static_cast<CDownloadMgr2*>(context);
  {
    WorkFlowTimer timer(kSaveDelayMs);
    // Without a dispatch window there is no timer to wait for: save now.
    while (timer.IsSet() && ::GetTickCount() - manager->lastChangeTick_ <= kSaveDelayMs) WaitForMatch(flow, &timer);
  }
  manager->SaveTasks(true);
}

void CDownloadMgr2::LoadTasks() noexcept {
  if (!cache_) return;
  try {
    VelPtr<IVelBinaryBuffer> keyList = NewBuffer();
    if (!keyList || FAILED(cache_->GetDW(kTaskTable, kTaskKeyListKey, keyList.Get(), nullptr))) return;
    const uint32_t keyCount = keyList->GetSize() / sizeof(uint32_t);
    std::vector<uint32_t> keys(keyCount);
    if (keyCount) std::memcpy(keys.data(), keyList->GetData(), keyCount * sizeof(uint32_t));
    const uint32_t now = TaskTimeNow();
    for (uint32_t key : keys) {
      if (key == kTaskKeyListKey) continue;
      // A new buffer for each value: a buffer's size is its largest so far.
      VelPtr<IVelBinaryBuffer> value = NewBuffer();
      if (!value || FAILED(cache_->GetDW(kTaskTable, key, value.Get(), nullptr)) || value->GetSize() != kTaskRecordSize) {
        continue;
      }
      DownloadTaskRecord record;
      std::memcpy(&record, value->GetData(), sizeof record);
      VelPtr<CDownloadData> task = CDownloadData::New();
      if (!task) return;
      tagDownloadData& data = task->Data();
      UnpackTaskRecord(record, &data);
      const std::wstring fullPath = data.fullPath;
      uint32_t fileSize = 0;
      uint32_t fileTime = 0;
      const bool exists = FileExists(fullPath);
      if (exists && !ReadFileFacts(fullPath, &fileSize, &fileTime)) fileSize = fileTime = 0;
      if (exists && fileSize != 0) {
        data.size = fileSize;
        data.fileTime = fileTime;
      } else {
        data.fileTime = 0;
      }
      // A file time ahead of the clock is no old file.
      if (delFile1Week_ == 1 && exists && now > data.fileTime && now - data.fileTime > kOneWeekSeconds) {
        DeleteDownloadFiles(fullPath);
        continue;
      }
      if (data.state == kTaskNeverRun && !HasResumeFile(fullPath)) continue;
      if (data.startTime < 1) data.startTime = now;
      CopyTaskText(data.shortName, FileNamePart(fullPath).c_str());
      Enlist(std::move(task));
    }
  } catch (...) {
    ::OutputDebugStringW(L"Download manager: out of memory while loading the tasks\n");
  }
}

}  // namespace ludorax
