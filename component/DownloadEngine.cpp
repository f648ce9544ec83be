#include "component/DownloadEngine.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <new>
#include <string>

#include "component/DownloadConstants.h"
#include "component/WorkFlowTimer.h"
#include "shared/Holders.h"
#include "shared/SystemHelpers.h"

namespace ludorax {

namespace {

using namespace wendrick;

void ShowLoadFailure(const wchar_t* text, const wchar_t* title, UINT style) { ::MessageBoxW(nullptr, text, title, style); }

std::atomic<EngineLoadAlert> g_alert{&ShowLoadFailure};

struct EngineBlock {
  std::mutex lock;
  bool attempted = false;  // set before the one load attempt
  DownloadEngineTable table{};
  DownloadEngineEntries entries{};
  std::atomic<const DownloadEngineEntries*> loaded{nullptr};
};

EngineBlock& Engine() {
  static EngineBlock block;
  return block;
}

// Fills the block from the engine beside the program; false when the library, its export or
// an entry the program calls is missing, or InitTable fails. Under the block's lock.
bool LoadDownloadEngine(EngineBlock& block) {
  const std::wstring path = GetModulePath(0) + L"\\" + kDownloadEngineFileName;
  UniqueModule module(::LoadLibraryW(path.c_str()));
  if (!module) return false;
  const auto initTable =
      reinterpret_cast<InitTableFn>(reinterpret_cast<void*>(::GetProcAddress(module.Get(), kInitTableExport)));
  if (!initTable || !initTable(&block.table)) return false;
  DownloadEngineEntries entries{
      EngineEntry<InitFn>(block.table, kSlotInit),
      EngineEntry<SetSpeedLimitFn>(block.table, kSlotSetSpeedLimit),
      EngineEntry<CreateTaskFn>(block.table, kSlotCreateTask),
      EngineEntry<CloseTaskFn>(block.table, kSlotCloseTask),
      EngineEntry<DeleteTaskFn>(block.table, kSlotDeleteTask),
      EngineEntry<StartTaskFn>(block.table, kSlotStartTask),
      EngineEntry<QueryTaskFn>(block.table, kSlotQueryTask),
  };
  if (!entries.init || !entries.setSpeedLimit || !entries.createTask || !entries.closeTask || !entries.deleteTask ||
      !entries.startTask || !entries.queryTask) {
    return false;
  }
  block.entries = entries;
  entries.init();
  // Kept for the rest of the process: its tasks may outlive any owner here.
  module.Release();
  return true;
}

}  // namespace

const DownloadEngineEntries* LoadedDownloadEngine() noexcept {
  EngineBlock& block = Engine();
  if (const DownloadEngineEntries* entries = block.loaded.load(std::memory_order_acquire)) return entries;
  bool failed = false;
  try {
    std::lock_guard<std::mutex> guard(block.lock);
    if (!block.attempted) {
      block.attempted = true;
      failed = true;
      if (LoadDownloadEngine(block)) {
        block.loaded.store(&block.entries, std::memory_order_release);
        failed = false;
      }
    }
  } catch (...) {
    // A lock or a path that could not be had: the attempt is spent all the same.
  }
  if (failed) {
    ::OutputDebugStringW(L"Download engine: Wendrick.dll could not be loaded\n");
    g_alert.load()(kEngineLoadFailedText, kEngineLoadFailedTitle, kEngineLoadFailedStyle);
  }
  return block.loaded.load(std::memory_order_acquire);
}

BOOL EnsureDownloadEngine(bool startPollTimer) noexcept {
  if (!LoadedDownloadEngine()) return FALSE;
  if (startPollTimer) DownloadPollTimer();
  return TRUE;
}

const MessageMatcher* DownloadPollTimer() noexcept {
  static std::unique_ptr<WorkFlowTimer> timer;
  if (!timer || !timer->IsSet()) timer.reset(new (std::nothrow) WorkFlowTimer(kEnginePollIntervalMs));
  return timer && timer->IsSet() ? timer.get() : nullptr;
}

void SetEngineSpeedLimit(uint32_t bytesPerSecond) noexcept {
  if (const DownloadEngineEntries* engine = Engine().loaded.load(std::memory_order_acquire)) {
    engine->setSpeedLimit(bytesPerSecond);
  }
}

EngineLoadAlert SetEngineLoadAlert(EngineLoadAlert alert) noexcept { return g_alert.exchange(alert); }

}  // namespace ludorax
