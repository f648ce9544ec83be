#include "component/EngineDownloadFile.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "component/DownloadConstants.h"
#include "component/DownloadEngine.h"
#include "component/DownloadFiles.h"
#include "component/WaitCounter.h"
#include "shared/SystemHelpers.h"

namespace ludorax {

namespace {

using namespace wendrick;

// One engine download at a time in the whole process.
WaitCounter g_engineGate = 1;

// One engine task, ended exactly once: Close after completion or an engine error; else
// DeleteTask when the holder goes, also when a cancellation unwinds through it.
class EngineTask {
 public:
  EngineTask() noexcept = default;
  ~EngineTask() {
    if (handle_) engine_->deleteTask(handle_);
  }
  EngineTask(const EngineTask&) = delete;
  EngineTask& operator=(const EngineTask&) = delete;

  void Reset(const DownloadEngineEntries* engine, DownloadEngineTask handle) noexcept {
    engine_ = engine;
    handle_ = handle;
  }
  explicit operator bool() const noexcept { return handle_ != 0; }
  BOOL Query(DownloadEngineTaskInfo* info) const noexcept { return engine_->queryTask(handle_, info); }
  void Close() noexcept {
    if (handle_) engine_->closeTask(std::exchange(handle_, 0));
  }

 private:
  const DownloadEngineEntries* engine_ = nullptr;
  DownloadEngineTask handle_ = 0;
};

// Copies a text into a field of the create block; false when it does not fit whole (a cut
// name or folder would be another file).
template <size_t N>
bool CopyWhole(wchar_t (&field)[N], const std::wstring& text) noexcept {
  if (text.size() >= N || text.find(L'\0') != std::wstring::npos) return false;
  std::copy(text.begin(), text.end(), field);
  field[text.size()] = L'\0';
  return true;
}

struct StartedEngineTask {
  const DownloadEngineEntries* engine = nullptr;
  DownloadEngineTask handle = 0;
};

// The pool step: the engine loaded, the target's place made, the engine task created and
// started. Touches only its arguments and the engine.
StartedEngineTask StartEngineTask(const std::wstring& url, const std::wstring& target, const std::wstring& secondText,
                                  const std::wstring& longText) noexcept {
  try {
    const DownloadEngineEntries* engine = LoadedDownloadEngine();
    if (!engine) return {};
    const std::wstring folder = FolderPart(target);
    const std::wstring name = FileNamePart(target);
    if (folder.empty() || !IsFolder(folder)) return {};
    if (!MakeRoomForTarget(target)) {
      ::OutputDebugStringW(L"Download: the old target can be neither deleted nor moved aside\n");
      return {};
    }
    auto params = std::make_unique<DownloadEngineTaskParams>();  // zeroed
    if (!CopyWhole(params->url, url) || !CopyWhole(params->secondText, secondText) ||
        !CopyWhole(params->longText, longText) || !CopyWhole(params->fileName, name) ||
        !CopyWhole(params->fileNameAgain, name) || !CopyWhole(params->folder, folder)) {
      return {};
    }
    params->fixedValue0 = kTaskParamsFixedValues[0];
    params->fixedValue1 = kTaskParamsFixedValues[1];
    params->fixedValue2 = kTaskParamsFixedValues[2];
    params->fixedValue3 = kTaskParamsFixedValues[3];
    params->fixedValue4 = kTaskParamsFixedValues[4];
    const DownloadEngineTask handle = engine->createTask(params.get());
    if (!handle) return {};
    engine->startTask(handle);
    return {engine, handle};
  } catch (...) {
    return {};
  }
}

}  // namespace

std::wstring MovedAsidePath(const std::wstring& target) {
  return FolderPart(target) + kMovedAsideMark + FileNamePart(target);
}

bool MakeRoomForTarget(const std::wstring& target) noexcept {
  try {
    if (!FileExists(target) || ::DeleteFileW(target.c_str())) return true;
    const std::wstring aside = MovedAsidePath(target);
    if (FileExists(aside)) ::DeleteFileW(aside.c_str());
    if (!::MoveFileW(target.c_str(), aside.c_str())) return false;
    ::MoveFileExW(aside.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
    return true;
  } catch (...) {
    return false;
  }
}

bool EngineDownloadFile(CAsyncWorkFlow* flow, const std::wstring& url, const std::wstring& target,
                        const std::wstring& secondText, const std::wstring& longText, uint32_t* engineError,
                        DownloadProgressCallback callback, void* context) {
  if (engineError) *engineError = kEngineErrorNone;
  // Released after the engine task has ended (members go in reverse order).
  WaitCounterUnit engineUnit(flow, &g_engineGate);
  EngineTask task;
  {
    ThreadPoolScope pool = SwitchToThreadPool(flow);
    const StartedEngineTask started = StartEngineTask(url, target, secondText, longText);
    task.Reset(started.engine, started.handle);
  }
  ThrowIfCancelled(flow);
  if (!task) return false;
  const MessageMatcher* tick = DownloadPollTimer();
  if (!tick) {
    ::OutputDebugStringW(L"Download: no poll timer\n");
    return false;
  }
  DownloadEngineTaskInfo info{};
  double percent = 0.0;
  for (;;) {
    WaitForMatch(flow, tick);
    if (!task.Query(&info) || info.state <= 0) continue;
    switch (info.state) {
      case kTaskStateRunning:
        if (info.totalBytes > 0) {
          percent = std::min(static_cast<double>(info.doneBytes) * 100.0 / static_cast<double>(info.totalBytes), 100.0);
        }
        if (callback) callback(context, {percent, info.bytesPerSecond, 0, info.totalBytes});
        break;
      case kTaskStateComplete:
        if (callback) callback(context, {100.0, info.bytesPerSecond, 0, info.totalBytes});
        ThrowIfCancelled(flow);
        task.Close();
        return true;
      case kTaskStateError:
        task.Close();
        if (engineError) *engineError = info.error;
        return false;
      case kTaskStateStopped:
        return false;
      default:  // a state this program does not know: wait for the next
        break;
    }
  }
}

}  // namespace ludorax
