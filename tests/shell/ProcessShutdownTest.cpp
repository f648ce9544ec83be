// The program's shutdown of its process-wide services: the workers that use the stores
// are stopped while the stores still exist, so what they save on stopping is kept.
#include <gtest/gtest.h>
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "shared/FileContents.h"
#include "shared/SetupConf.h"
#include "shared/SetupConfConstants.h"
#include "shared/SystemHelpers.h"
#include "shell/BoxApp.h"
#include "shell/ProcessWorkers.h"

namespace ludorax {
namespace {

constexpr wchar_t kProbeItem[] = L"shutdownprobe";

// Puts the prefix's setup.xml back as it was, or removes it when there was none.
class SetupFileKeeper {
 public:
  SetupFileKeeper() : path_(GetUserDataPath(std::wstring(L"\\") + kSetupFileName)) {
    std::string bytes;
    if (ReadWholeFile(path_, 1 << 20, &bytes)) before_ = bytes;
  }
  ~SetupFileKeeper() {
    if (before_)
      ReplaceWholeFile(path_, *before_);
    else
      ::DeleteFileW(path_.c_str());
  }

 private:
  std::wstring path_;
  std::optional<std::string> before_;
};

TEST(ProcessShutdown, WorkersStopWhileTheStoresTheyUseStillExist) {
  SetupFileKeeper keeper;
  // A value of this run alone: one left in the file by an earlier run proves nothing.
  const std::wstring probe = L"kept " + std::to_wstring(::GetCurrentProcessId()) + L" " +
                             std::to_wstring(::GetTickCount64());
  std::vector<ProcessWorker> stopped;
  // Set in the order the program starts them; stopped in the order of the enumeration.
  SetProcessWorkerStop(ProcessWorker::kFileDownload, [&] { stopped.push_back(ProcessWorker::kFileDownload); });
  SetProcessWorkerStop(ProcessWorker::kPluginRepair, [&] {
    stopped.push_back(ProcessWorker::kPluginRepair);
    // What a stopping worker records goes into the program's own settings store.
    CSetupConf::GetInstance()->SetValueByName(kProbeItem, probe.c_str());
  });
  ShutdownProcessServices();
  EXPECT_EQ(stopped, (std::vector<ProcessWorker>{ProcessWorker::kPluginRepair, ProcessWorker::kFileDownload}));

  // The store was saved after the worker stopped: the file holds the change.
  CSetupConf reloaded(SetupConfPlaces::ForThisProgram());
  reloaded.Load();
  EXPECT_EQ(reloaded.GetValueByName(kProbeItem), probe);
}

}  // namespace
}  // namespace ludorax
