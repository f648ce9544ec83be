// Benchmark of Wendrick.dll, run by hand (see README.md): a large generated file from the
// local test server through the engine, polled every 200 ms as the program polls it,
// against a plain WinINet loop that reads the same file into a file (and the same loop
// reading only what is ready, as the engine does); the engine's process memory during its
// run; and the rate it keeps under a limit of 1 MB/s.
//   wendrick_bench.exe [megabytes, default 400] [rounds, default 4]
#include "tests/fixtures/LocalTestServer.h"  // winsock2 before windows.h

#include <psapi.h>
#include <wininet.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "shared/Holders.h"
#include "shared/InternetHelpers.h"
#include "tests/outside/WendrickHarness.h"
#include "tests/shared/TempFolder.h"

using namespace wendrick_test;
using ludorax::UniqueFile;
using ludorax::UniqueInternet;
using ludorax::testing::CannedReply;
using ludorax::testing::LocalTestServer;

namespace {

constexpr DWORD kProgramPollMs = 200;
constexpr uint32_t kLimitBytesPerSecond = 1024 * 1024;
constexpr DWORD kLimitedRunMs = 10000;
constexpr double kMegabyte = 1024.0 * 1024.0;

double Seconds(ULONGLONG fromMs) { return (::GetTickCount64() - fromMs) / 1000.0; }

// User and kernel time of the whole process so far: less at the mercy of a busy machine
// than the wall clock.
double CpuSeconds() {
  FILETIME created, exited, kernel, user;
  ::GetProcessTimes(::GetCurrentProcess(), &created, &exited, &kernel, &user);
  auto seconds = [](const FILETIME& t) {
    return ((static_cast<uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime) / 1e7;
  };
  return seconds(kernel) + seconds(user);
}

// Committed memory of the process (the engine, the server and the loop live in it).
double CommittedMegabytes() {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  ::GetProcessMemoryInfo(::GetCurrentProcess(), &counters, sizeof counters);
  return counters.PagefileUsage / kMegabyte;
}

// The plain loop: one request, 64 KB reads, each written to the file. With `readyOnly`
// each read takes only what WinINet reports ready, as the engine's reads do.
double PlainSeconds(const LocalTestServer& server, const std::wstring& path, uint64_t size, bool readyOnly) {
  const ULONGLONG start = ::GetTickCount64();
  UniqueInternet session(::InternetOpenW(L"bench", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0));
  UniqueInternet connection(::InternetConnectW(session.Get(), L"127.0.0.1", server.Port(), nullptr, nullptr,
                                               INTERNET_SERVICE_HTTP, 0, 0));
  UniqueInternet request(::HttpOpenRequestW(connection.Get(), L"GET", L"/big.bin", L"HTTP/1.1", nullptr, nullptr,
                                            INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE, 0));
  UniqueFile file(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
  if (!request || !file || !::HttpSendRequestW(request.Get(), nullptr, 0, nullptr, 0)) return -1;
  std::vector<char> buffer(64 * 1024);
  uint64_t total = 0;
  for (;;) {
    DWORD read = 0, written = 0, want = static_cast<DWORD>(buffer.size());
    if (readyOnly) {
      DWORD ready = 0;
      if (!::InternetQueryDataAvailable(request.Get(), &ready, 0, 0)) return -1;
      want = std::min(want, ready);
    }
    if (want == 0) break;
    if (!::InternetReadFile(request.Get(), buffer.data(), want, &read)) return -1;
    if (read == 0) break;
    ::WriteFile(file.Get(), buffer.data(), read, &written, nullptr);
    total += read;
  }
  return total == size ? Seconds(start) : -1;
}

struct EngineRun {
  double seconds = -1;
  double memoryBefore = 0;
  double memoryPeak = 0;
  double memoryAfter = 0;
};

EngineRun EngineSeconds(const LocalTestServer& server, const TempFolder& folder, uint64_t size) {
  EngineRun run;
  run.memoryBefore = run.memoryPeak = CommittedMegabytes();
  const ULONGLONG start = ::GetTickCount64();
  const DownloadEngineTask task = StartDownload(server.BaseUrlW() + L"/big.bin", folder.Path(), L"engine.bin");
  if (task == 0) return run;
  for (;;) {
    ::Sleep(kProgramPollMs);
    run.memoryPeak = std::max(run.memoryPeak, CommittedMegabytes());
    DownloadEngineTaskInfo info{};
    if (!Engine()->queryTask(task, &info)) continue;
    if (info.state == kTaskStateComplete && info.doneBytes == size) run.seconds = Seconds(start);
    if (info.state != kTaskStateRunning) break;
  }
  Engine()->closeTask(task);
  run.memoryAfter = CommittedMegabytes();
  return run;
}

double LimitedRate(const LocalTestServer& server, const TempFolder& folder) {
  Engine()->setSpeedLimit(kLimitBytesPerSecond);
  const DownloadEngineTask task = StartDownload(server.BaseUrlW() + L"/big.bin", folder.Path(), L"limited.bin");
  // Measured from the first progress on, so that connecting is not counted.
  Progress first = Poll(task, 10000, [](const DownloadEngineTaskInfo& info) { return info.doneBytes > 0; });
  const ULONGLONG start = ::GetTickCount64();
  const uint64_t from = first.last.doneBytes;
  ::Sleep(kLimitedRunMs);
  DownloadEngineTaskInfo info{};
  Engine()->queryTask(task, &info);
  const double rate = (info.doneBytes - from) / Seconds(start);
  Engine()->deleteTask(task);
  Engine()->setSpeedLimit(0);
  return rate;
}

}  // namespace

int main(int argc, char** argv) {
  const uint64_t megabytes = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 400;
  const int rounds = std::max(1, argc > 2 ? std::atoi(argv[2]) : 4);
  const uint64_t size = megabytes * 1024 * 1024;
  if (!Engine()) {
    std::printf("Wendrick.dll or its InitTable export is missing\n");
    return 1;
  }
  LocalTestServer server;
  CannedReply big;
  big.contentType = "application/octet-stream";
  big.generatedSize = size;
  big.headers = {{"ETag", "\"bench\""}};
  server.SetReply("/big.bin", big);
  if (!server.Start()) return 1;
  TempFolder folder;

  std::printf("file: %llu MB from %s\n", static_cast<unsigned long long>(megabytes), server.BaseUrl().c_str());
  std::vector<double> ratios, readyRatios;
  for (int round = 1; round <= rounds; ++round) {
    // Alternating which goes first evens out a machine whose load changes.
    EngineRun engine;
    double plain = 0, ready = 0, plainCpu = 0, readyCpu = 0, engineCpu = 0;
    auto runEngine = [&] {
      const double cpu = CpuSeconds();
      engine = EngineSeconds(server, folder, size);
      engineCpu = CpuSeconds() - cpu;
    };
    auto runPlain = [&](bool readyOnly, double* seconds, double* cpuSeconds) {
      const double cpu = CpuSeconds();
      *seconds = PlainSeconds(server, folder.File(L"plain.bin"), size, readyOnly);
      *cpuSeconds = CpuSeconds() - cpu;
      ::DeleteFileW(folder.File(L"plain.bin").c_str());
    };
    if (round % 2 == 0) runEngine();
    runPlain(false, &plain, &plainCpu);
    runPlain(true, &ready, &readyCpu);
    if (round % 2 != 0) runEngine();
    ::DeleteFileW(folder.File(L"engine.bin").c_str());
    ratios.push_back(plain / engine.seconds);
    readyRatios.push_back(ready / engine.seconds);
    std::printf("round %d: plain loop %.1f MB/s (CPU %.1f s), plain loop reading what is ready %.1f MB/s (CPU %.1f s),"
                " engine %.1f MB/s (CPU %.1f s): engine/plain %.0f %%, engine/ready-only %.0f %%\n",
                round, size / kMegabyte / plain, plainCpu, size / kMegabyte / ready, readyCpu,
                size / kMegabyte / engine.seconds, engineCpu, 100.0 * plain / engine.seconds,
                100.0 * ready / engine.seconds);
    std::printf("         process committed memory: %.1f MB before, %.1f MB at most during, %.1f MB after\n",
                engine.memoryBefore, engine.memoryPeak, engine.memoryAfter);
  }
  std::sort(ratios.begin(), ratios.end());
  std::sort(readyRatios.begin(), readyRatios.end());
  std::printf("median engine/plain: %.0f %%, engine/ready-only: %.0f %%\n", 100.0 * ratios[ratios.size() / 2],
              100.0 * readyRatios[readyRatios.size() / 2]);
  const double rate = LimitedRate(server, folder);
  std::printf("limit 1 MB/s (%u B/s): kept %.0f B/s over %u s (%.1f %% of the limit)\n", kLimitBytesPerSecond, rate,
              static_cast<unsigned>(kLimitedRunMs / 1000), 100.0 * rate / kLimitBytesPerSecond);
  server.Stop();
  return 0;
}
