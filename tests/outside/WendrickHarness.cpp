#include "tests/outside/WendrickHarness.h"

#include <algorithm>
#include <cwchar>
#include <vector>

#include "outside/wendrick/EngineConstants.h"
#include "outside/wendrick/PartialFile.h"
#include "shared/Holders.h"
#include "tests/fixtures/GeneratedBody.h"

namespace wendrick_test {

namespace {

constexpr DWORD kPollIntervalMs = 20;

template <size_t N>
void CopyField(wchar_t (&field)[N], const std::wstring& text) {
  wcsncpy(field, text.c_str(), N - 1);
}

LoadedEngine LoadEngine() {
  LoadedEngine engine;
  engine.module = ::LoadLibraryW(L"Wendrick.dll");
  if (!engine.module) return engine;
  const auto initTable = reinterpret_cast<InitTableFn>(
      reinterpret_cast<void (*)()>(::GetProcAddress(engine.module, kInitTableExport)));
  if (!initTable || !initTable(&engine.table)) {
    engine.module = nullptr;
    return engine;
  }
  engine.init = EngineEntry<InitFn>(engine.table, kSlotInit);
  engine.setSpeedLimit = EngineEntry<SetSpeedLimitFn>(engine.table, kSlotSetSpeedLimit);
  engine.createTask = EngineEntry<CreateTaskFn>(engine.table, kSlotCreateTask);
  engine.closeTask = EngineEntry<CloseTaskFn>(engine.table, kSlotCloseTask);
  engine.deleteTask = EngineEntry<DeleteTaskFn>(engine.table, kSlotDeleteTask);
  engine.startTask = EngineEntry<StartTaskFn>(engine.table, kSlotStartTask);
  engine.queryTask = EngineEntry<QueryTaskFn>(engine.table, kSlotQueryTask);
  engine.init();
  return engine;
}

}  // namespace

const LoadedEngine* Engine() {
  static const LoadedEngine engine = LoadEngine();
  return engine.module ? &engine : nullptr;
}

DownloadEngineTaskParams MakeParams(const std::wstring& url, const std::wstring& folder, const std::wstring& name) {
  DownloadEngineTaskParams params{};
  CopyField(params.url, url);
  CopyField(params.fileName, name);
  CopyField(params.fileNameAgain, name);
  CopyField(params.folder, folder);
  params.fixedValue0 = kTaskParamsFixedValues[0];
  params.fixedValue1 = kTaskParamsFixedValues[1];
  params.fixedValue2 = kTaskParamsFixedValues[2];
  params.fixedValue3 = kTaskParamsFixedValues[3];
  params.fixedValue4 = kTaskParamsFixedValues[4];
  return params;
}

DownloadEngineTask StartDownload(const std::wstring& url, const std::wstring& folder, const std::wstring& name) {
  const DownloadEngineTaskParams params = MakeParams(url, folder, name);
  const DownloadEngineTask task = Engine()->createTask(&params);
  if (task == 0 || !Engine()->startTask(task)) return 0;
  return task;
}

Progress Poll(DownloadEngineTask task, DWORD timeoutMs, const std::function<bool(const DownloadEngineTaskInfo&)>& until) {
  Progress progress;
  const ULONGLONG deadline = ::GetTickCount64() + timeoutMs;
  for (;;) {
    DownloadEngineTaskInfo info{};
    if (Engine()->queryTask(task, &info)) {
      progress.last = info;
      ++progress.reports;
      if (info.state == kTaskStateRunning && info.totalBytes > 0) progress.sawRunningWithTotal = true;
      if (info.state == kTaskStateError || info.state == kTaskStateStopped || info.state == kTaskStateComplete) break;
      if (until && until(info)) break;
    }
    if (::GetTickCount64() > deadline) {
      progress.timedOut = true;
      break;
    }
    ::Sleep(kPollIntervalMs);
  }
  return progress;
}

ScopedTimeouts::ScopedTimeouts(const wchar_t* value) { ::SetEnvironmentVariableW(kTimeoutsVariable, value); }
ScopedTimeouts::~ScopedTimeouts() { ::SetEnvironmentVariableW(kTimeoutsVariable, nullptr); }

bool HoldsGeneratedBody(const std::wstring& path, uint32_t seed, uint64_t size) {
  ludorax::UniqueFile file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
  if (!file || FileSize(path) != size) return false;
  std::vector<char> got(1 << 20), expected(1 << 20);
  for (uint64_t offset = 0; offset < size;) {
    const DWORD want = static_cast<DWORD>(std::min<uint64_t>(got.size(), size - offset));
    DWORD read = 0;
    if (!::ReadFile(file.Get(), got.data(), want, &read, nullptr) || read != want) return false;
    ludorax::testing::FillGeneratedBody(seed, offset, expected.data(), want);
    if (!std::equal(got.begin(), got.begin() + want, expected.begin())) return false;
    offset += want;
  }
  return true;
}

uint64_t FileSize(const std::wstring& path) {
  uint64_t size = 0;
  return PartialFile::SizeOf(path, &size) ? size : 0;
}

}  // namespace wendrick_test
