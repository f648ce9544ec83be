// One download: a thread of its own transfers the URL into the partial file, keeps the
// resume state beside it, and at the end moves the file onto the target. Queries read
// its status from any thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

#include "outside/wendrick/DownloadEngineApi.h"
#include "outside/wendrick/EngineConstants.h"
#include "outside/wendrick/HttpTransfer.h"
#include "outside/wendrick/PartialFile.h"
#include "outside/wendrick/ResumeState.h"
#include "outside/wendrick/TaskRequest.h"
#include "shared/Holders.h"

namespace ludorax::wendrick {

class SpeedLimiter;

class DownloadTask {
 public:
  DownloadTask(TaskRequest request, TransferTimeouts timeouts, SpeedLimiter& limiter);
  ~DownloadTask();
  DownloadTask(const DownloadTask&) = delete;
  DownloadTask& operator=(const DownloadTask&) = delete;

  const std::wstring& Target() const { return request_.target; }

  // Starts the transfer thread, which first runs `claimTarget`. False when started or
  // stopped before. Start and Join are called under the engine's lock.
  bool Start(std::function<void()> claimTarget);
  // Fills the status fields of `info` when the status changed since the last query.
  bool Query(DownloadEngineTaskInfo* info);
  // Ends the transfer for good, keeping the partial file and its resume state as they
  // are: once this returns, the task touches no file. A running or unstarted task then
  // reports `reportState` (0: leave the status as it is). The thread may still be waiting on
  // the network; it returns by its time-outs.
  void Stop(int32_t reportState);
  // The thread has returned (or never started): joining will not wait.
  bool Finished() const { return finished_; }
  void Join();

 private:
  struct Status {
    int32_t state = 0;
    uint32_t error = 0;
    uint64_t total = 0;
    uint64_t done = 0;
    uint32_t speed = 0;
    bool operator==(const Status&) const = default;
  };
  // What to ask for and how to take the reply.
  struct Attempt {
    uint64_t offset = 0;     // bytes of the partial file that the reply continues
    std::wstring validator;  // sent as If-Range with a range
  };
  // How the reply's body goes into the partial file.
  struct Plan {
    uint64_t offset = 0;
    uint64_t total = 0;  // 0: unknown
    uint64_t end = 0;    // where the body ends in the file; 0: where the server closes it
    std::wstring validator;
  };

  void Run();
  uint32_t Transfer();
  Attempt ResumeAttempt() const;
  // 0 when the reply can be taken (plan filled), else an error; `restart` when the reply
  // only says that the resume state is of no use.
  uint32_t PlanFor(const Attempt& attempt, const HttpReply& reply, Plan* plan, bool* restart) const;
  uint32_t Receive(HttpTransfer& http, const Plan& plan);
  // Waits for the speed limit to allow some of `wanted` bytes; 0 when stopped meanwhile.
  uint32_t Allowance(uint32_t wanted, uint64_t* waitedMs);
  // Under the file lock: false when stopped.
  bool OpenPartial(const Plan& plan, uint32_t* error);
  bool WriteChunk(const char* data, DWORD size, uint32_t* error);
  bool Complete(uint32_t* error);
  void ClosePartial();

  void SetStatus(const Status& status);
  Status CurrentStatus() const;

  const TaskRequest request_;
  const TransferTimeouts timeouts_;
  SpeedLimiter& limiter_;

  mutable std::mutex statusMutex_;
  Status status_;
  Status reported_;

  // The partial file and its resume state; Stop takes them away from the thread.
  std::mutex fileMutex_;
  bool stopped_ = false;
  PartialFile partial_;
  ResumeState resume_;
  uint64_t lastSaveTick_ = 0;

  UniqueHandle stopEvent_;  // wakes a wait for the speed limit
  std::atomic<bool> stopRequested_{false};
  std::atomic<bool> finished_{true};
  std::thread thread_;
};

}  // namespace ludorax::wendrick
