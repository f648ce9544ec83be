#include "shell/ProcessWorkers.h"

#include <mutex>
#include <utility>
#include <vector>

#include "shared/DebugTrace.h"

namespace ludorax {

namespace {

std::mutex g_stopsLock;
std::vector<std::function<void()>> g_stops;

}  // namespace

void AddProcessWorkerStop(std::function<void()> stop) {
  if (!stop) return;
  std::lock_guard guard(g_stopsLock);
  g_stops.push_back(std::move(stop));
}

void StopProcessWorkers() {
  for (;;) {
    std::function<void()> stop;
    {
      std::lock_guard guard(g_stopsLock);
      if (g_stops.empty()) return;
      stop = std::move(g_stops.back());
      g_stops.pop_back();
    }
    try {
      stop();
    } catch (...) {
      TraceDebug(L"StopProcessWorkers: a worker failed to stop cleanly\n");  // the others still stop
    }
  }
}

}  // namespace ludorax
