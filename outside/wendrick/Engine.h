// The engine behind the exported entries: the table of tasks by id, the speed limit they
// share, and the threads of ended tasks until they are joined.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "outside/wendrick/DownloadEngineApi.h"
#include "outside/wendrick/DownloadTask.h"
#include "outside/wendrick/SpeedLimiter.h"

namespace ludorax::wendrick {

class Engine {
 public:
  static Engine& Instance();

  Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  void SetSpeedLimit(uint32_t bytesPerSecond) { limiter_.SetLimit(bytesPerSecond); }
  // 0 when the block does not describe a download (see ReadTaskRequest).
  DownloadEngineTask CreateTask(const DownloadEngineTaskParams& params);
  bool StartTask(DownloadEngineTask task);
  bool QueryTask(DownloadEngineTask task, DownloadEngineTaskInfo* info);
  // Ends the handle: a running transfer stops and keeps its files. False for a handle
  // that names no task (unknown, or ended before).
  bool EndTask(DownloadEngineTask task);

 private:
  std::shared_ptr<DownloadTask> Find(DownloadEngineTask task);
  // A task that starts takes its target over from any other task writing to it.
  void ClaimTarget(const DownloadTask& claimant);
  // Joins the threads of ended tasks that have returned; with the lock held.
  void JoinEnded();

  SpeedLimiter limiter_;
  std::mutex mutex_;
  DownloadEngineTask lastId_ = 0;
  std::map<DownloadEngineTask, std::shared_ptr<DownloadTask>> tasks_;
  std::vector<std::shared_ptr<DownloadTask>> ended_;
};

}  // namespace ludorax::wendrick
