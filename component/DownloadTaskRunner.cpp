#include "component/DownloadTaskRunner.h"

#include "component/DownloadConstants.h"
#include "component/DownloadMgr2.h"

namespace ludorax {

namespace {

// Until the download engine is bound: a task's run is announced and fails at once, saying
// that the download module could not be used.
class StandInTaskRunner final : public DownloadTaskRunner {
 public:
  void StartTaskWorkFlow(CDownloadMgr2& manager, CDownloadData& task, bool) override {
    struct Run {
      CDownloadMgr2* manager;
      CDownloadData* task;
    } run{&manager, &task};
    StartWorkFlow({[](void* argument, CAsyncWorkFlow*) {
                     const Run& r = *static_cast<Run*>(argument);
                     tagDownloadData& data = r.task->Data();
                     data.state = kTaskQueued;
                     r.manager->NotifyStateChange(*r.task);
                     r.task->SetStartTimeIfUnset(TaskTimeNow());
                     data.error = kTaskErrorEngine;
                     data.state = kTaskFailed;
                     r.manager->NotifyStateChange(*r.task);
                   },
                   &run},
                  &task.Data().workFlow);
  }
  bool EnsureDownloadEngine(bool) override { return false; }
  void SetSpeedLimit(uint32_t) override {}
};

}  // namespace

DownloadTaskRunner& ProgramTaskRunner() {
  static StandInTaskRunner runner;
  return runner;
}

}  // namespace ludorax
