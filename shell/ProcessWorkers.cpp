#include "shell/ProcessWorkers.h"

#include <array>
#include <cstddef>
#include <mutex>
#include <utility>

#include "shared/DebugTrace.h"

namespace ludorax {

namespace {

constexpr size_t kWorkerCount = static_cast<size_t>(ProcessWorker::kCount);

std::mutex g_stopsLock;
std::array<std::function<void()>, kWorkerCount> g_stops;

}  // namespace

void SetProcessWorkerStop(ProcessWorker worker, std::function<void()> stop) {
  const auto slot = static_cast<size_t>(worker);
  if (slot >= kWorkerCount) return;
  std::lock_guard guard(g_stopsLock);
  g_stops[slot] = std::move(stop);
}

void StopProcessWorker(ProcessWorker worker) {
  const auto slot = static_cast<size_t>(worker);
  if (slot >= kWorkerCount) return;
  std::function<void()> stop;
  {
    std::lock_guard guard(g_stopsLock);
    stop = std::exchange(g_stops[slot], nullptr);
  }
  if (!stop) return;
  try {
    stop();
  } catch (...) {
    TraceDebug(L"StopProcessWorker: a worker failed to stop cleanly\n");  // the shutdown goes on
  }
}

}  // namespace ludorax
