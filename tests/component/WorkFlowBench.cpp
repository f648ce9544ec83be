// Benchmark, run by hand: the switch cost of fiber workflows under the message loop of a
// dispatch window. Prints the median, in microseconds, of: a resumption by broadcast on the
// UI thread, a round trip UI -> pool -> UI, and a start of a workflow from the free list.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "WorkFlowTestWindow.h"
#include "component/AsyncWorkFlow.h"
#include "tests/shared/MessagePump.h"

using namespace ludorax;

namespace {

constexpr int kRounds = 2000;

double NowUs() {
  LARGE_INTEGER counter;
  LARGE_INTEGER frequency;
  ::QueryPerformanceCounter(&counter);
  ::QueryPerformanceFrequency(&frequency);
  return 1e6 * static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0.0 : values[values.size() / 2];
}

template <typename Body>
void Start(Body& body, WorkFlowHandle* handle) {
  StartWorkFlow({[](void* callable, CAsyncWorkFlow* flow) { (*static_cast<Body*>(callable))(flow); }, &body}, handle);
}

}  // namespace

int main() {
  testing::WorkFlowTestWindow();

  // A resumption by broadcast: the workflow wakes on each signal and waits again.
  int key = 0;
  int woken = 0;
  auto waiter = [&](CAsyncWorkFlow* flow) {
    for (;;) {
      WaitForSignal(flow, &key);
      ++woken;
    }
  };
  WorkFlowHandle waiting = nullptr;
  Start(waiter, &waiting);
  std::vector<double> broadcast;
  for (int i = 0; i < kRounds; ++i) {
    const double start = NowUs();
    BroadcastSignal(&key);
    broadcast.push_back(NowUs() - start);
  }
  CancelWorkFlow(&waiting);

  // A round trip to a pool thread and back, as the workflow sees it.
  std::vector<double> roundTrip;
  auto traveller = [&](CAsyncWorkFlow* flow) {
    for (int i = 0; i < kRounds / 4; ++i) {
      const double start = NowUs();
      { ThreadPoolScope scope = SwitchToThreadPool(flow); }
      roundTrip.push_back(NowUs() - start);
    }
  };
  WorkFlowHandle travelling = nullptr;
  Start(traveller, &travelling);
  testing::PumpUntil([&] { return travelling == nullptr; }, 60000);

  // A start from the free list of a workflow that ends at once.
  int runs = 0;
  auto quick = [&](CAsyncWorkFlow*) { ++runs; };
  Start(quick, nullptr);  // makes sure a block is free
  std::vector<double> starts;
  for (int i = 0; i < kRounds; ++i) {
    const double start = NowUs();
    Start(quick, nullptr);
    starts.push_back(NowUs() - start);
  }

  std::printf("resume by broadcast on the UI thread: median %.2f us (%d wake-ups)\n", Median(broadcast), woken);
  std::printf("round trip UI -> pool -> UI:          median %.2f us (%zu trips)\n", Median(roundTrip),
              roundTrip.size());
  std::printf("start from the free list:             median %.2f us (%d runs)\n", Median(starts), runs);
  return 0;
}
