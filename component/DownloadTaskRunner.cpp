#include "component/DownloadTaskRunner.h"

#include "component/DownloadEngine.h"
#include "component/TaskWorkFlow.h"

namespace ludorax {

namespace {

class EngineTaskRunner final : public DownloadTaskRunner {
 public:
  void StartTaskWorkFlow(CDownloadMgr2& manager, CDownloadData& task, bool targetPresent) override {
    ludorax::StartTaskWorkFlow(manager, task, targetPresent);
  }
  bool EnsureDownloadEngine(bool startPollTimer) override {
    return ludorax::EnsureDownloadEngine(startPollTimer) != FALSE;
  }
  void SetSpeedLimit(uint32_t limit) override { SetEngineSpeedLimit(limit); }
};

}  // namespace

DownloadTaskRunner& ProgramTaskRunner() {
  static EngineTaskRunner runner;
  return runner;
}

}  // namespace ludorax
