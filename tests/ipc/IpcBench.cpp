// Benchmark: round-trip latency and message rate between two processes over ipc.dll and
// CSyncMgr (this process on channel 0, the echoing peer on its own channel).
//   ipc_bench [round trips for latency] [messages for the rate]
#include <windows.h>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "shared/SyncMgr.h"
#include "tests/ipc/IpcTestSupport.h"

namespace {

class Echoes : public ludorax::IMsgProcess {
 public:
  void OnMessage(int command, const char*, int) override {
    std::lock_guard guard(lock_);
    if (command == ipc_test::kHello) hello_ = true;
    if (command == ipc_test::kEcho) ++count_;
    changed_.notify_all();
  }
  bool WaitHello() {
    std::unique_lock guard(lock_);
    return changed_.wait_for(guard, std::chrono::seconds(30), [&] { return hello_; });
  }
  // Waits until at least `n` echoes have come; false after ten seconds without one.
  bool WaitCount(long n) {
    std::unique_lock guard(lock_);
    return changed_.wait_for(guard, std::chrono::seconds(10), [&] { return count_ >= n; });
  }
  long Count() {
    std::lock_guard guard(lock_);
    return count_;
  }

 private:
  std::mutex lock_;
  std::condition_variable changed_;
  bool hello_ = false;
  long count_ = 0;
};

double Seconds(LARGE_INTEGER from, LARGE_INTEGER to) {
  LARGE_INTEGER f;
  ::QueryPerformanceFrequency(&f);
  return double(to.QuadPart - from.QuadPart) / double(f.QuadPart);
}

}  // namespace

int main(int argc, char** argv) {
  const int roundTrips = argc > 1 ? std::atoi(argv[1]) : 2000;
  const int messages = argc > 2 ? std::atoi(argv[2]) : 10000;
  constexpr int kPeerChannel = 9;
  constexpr int kInFlight = 64;
  ipc_test::UseOwnChannelNames();
  Echoes echoes;
  auto* sync = ludorax::CSyncMgr::GetInstance();
  sync->SetListener(&echoes);
  sync->Init(ludorax::kMainProgramChannel);
  ludorax::UniqueHandle peer = ipc_test::StartPeer(kPeerChannel);
  if (!peer || !echoes.WaitHello()) {
    std::fprintf(stderr, "ipc_bench: the peer did not start\n");
    return 1;
  }

  std::vector<double> latencies;
  int seq = 0;
  for (int i = 0; i < roundTrips; ++i) {
    LARGE_INTEGER a, b;
    ::QueryPerformanceCounter(&a);
    sync->Send(kPeerChannel, ipc_test::kPing, std::to_string(seq++).c_str());
    if (!echoes.WaitCount(seq)) return 1;
    ::QueryPerformanceCounter(&b);
    latencies.push_back(Seconds(a, b) * 1000.0);
  }
  std::sort(latencies.begin(), latencies.end());

  LARGE_INTEGER start, end;
  ::QueryPerformanceCounter(&start);
  long base = echoes.Count();
  int sent = 0;
  while (echoes.Count() - base < messages) {
    while (sent < messages && sent - (echoes.Count() - base) < kInFlight) {
      sync->Send(kPeerChannel, ipc_test::kPing, std::to_string(seq++).c_str());
      ++sent;
    }
    if (!echoes.WaitCount(base + std::min<long>(sent, echoes.Count() - base + 1))) return 1;
  }
  ::QueryPerformanceCounter(&end);
  double seconds = Seconds(start, end);

  sync->Send(kPeerChannel, ipc_test::kQuit, nullptr);
  DWORD peerExit = ipc_test::WaitForExit(peer.Get(), 30000);
  ludorax::CSyncMgr::Destroy();

  if (!latencies.empty()) {
    std::printf("round trip over %d: median %.3f ms, 99th percentile %.3f ms, max %.3f ms\n", roundTrips,
                latencies[latencies.size() / 2], latencies[latencies.size() * 99 / 100], latencies.back());
  }
  std::printf("%d round trips with %d in flight: %.2f s, %.0f round trips/s, %.0f messages/s\n", messages,
              kInFlight, seconds, messages / seconds, 2 * messages / seconds);
  std::printf("peer %s\n", peerExit == 0 ? "saw every ping in order" : "reported a fault");
  return peerExit == 0 ? 0 : 1;
}
