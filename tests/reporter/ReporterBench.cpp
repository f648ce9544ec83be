// Benchmark, run by hand (not part of the suite):
//   reporter_bench.exe [runs]
// Nimbrelle.exe's peak working set while it uploads a dump of 16 MiB - 1 bytes, against
// one of 1 KiB, sampled during the run from outside; and the upload's time on loopback,
// measured in this process with the same upload client.
#include "tests/fixtures/LocalTestServer.h"  // winsock2 before windows.h

#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "reporter/HttpUploadFiles.h"
#include "tests/fixtures/ProcessStarter.h"
#include "tests/reporter/ReporterTestSupport.h"

using namespace reporter_test;
using ludorax::testing::LocalTestServer;

namespace {

constexpr size_t kLargeDump = 16 * 1024 * 1024 - 1;
constexpr size_t kSmallDump = 1024;

struct ProgramRun {
  SIZE_T peakWorkingSet = 0;
  DWORD milliseconds = 0;
};

// One game-host crash report (no restart, no wait) of the dump, sampled every few ms.
ProgramRun RunReporterOn(const std::wstring& dump) {
  WriteBytes(BesideThisProgram(L"Config.ini"), "[AppInfo]\r\n");
  ProgramRun run;
  const DWORD start = ::GetTickCount();
  const ludorax::testing::StartedProcess started =
      ludorax::testing::StartProcess(BesideThisProgram(L"Nimbrelle.exe"), L"reason=1&gameurl=&file=" + dump);
  if (!started) return run;
  const HANDLE process = started.process.Get();
  do {
    PROCESS_MEMORY_COUNTERS counters{};
    if (::GetProcessMemoryInfo(process, &counters, sizeof(counters)))
      run.peakWorkingSet = std::max({run.peakWorkingSet, counters.PeakWorkingSetSize, counters.WorkingSetSize});
  } while (::WaitForSingleObject(process, 5) == WAIT_TIMEOUT);
  run.milliseconds = ::GetTickCount() - start;
  return run;
}

DWORD Median(std::vector<DWORD> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const int runs = argc > 1 ? std::max(1, _wtoi(argv[1])) : 3;
  LocalTestServer server;
  if (!server.Start()) {
    std::fprintf(stderr, "the local test server did not start\n");
    return 1;
  }
  AnswerReports(server);
  WriteConfig(BesideThisProgram(L"").substr(0, BesideThisProgram(L"").size() - 1), server.BaseUrlW());

  const std::wstring large = BesideThisProgram(L"bench-large.dmp");
  const std::wstring small = BesideThisProgram(L"bench-small.dmp");
  WriteBytes(large, PatternBytes(kLargeDump));
  WriteBytes(small, PatternBytes(kSmallDump));

  for (int i = 0; i < runs; ++i) {
    const ProgramRun smallRun = RunReporterOn(small);
    const ProgramRun largeRun = RunReporterOn(large);
    std::printf("Nimbrelle.exe peak working set: 1 KiB dump %.1f MiB (%lu ms), 16 MiB - 1 dump %.1f MiB (%lu ms)\n",
                smallRun.peakWorkingSet / 1048576.0, smallRun.milliseconds, largeRun.peakWorkingSet / 1048576.0,
                largeRun.milliseconds);
  }

  std::vector<DWORD> times;
  for (int i = 0; i < runs; ++i) {
    ludorax::CHttpUploadFiles upload;
    const DWORD start = ::GetTickCount();
    const int sent = upload.Upload({{L"reason", L"1"}}, large, L"file", server.BaseUrlW() + L"/dump/upload");
    times.push_back(::GetTickCount() - start);
    if (!sent) std::printf("an upload failed\n");
  }
  std::printf("upload of 16 MiB - 1 bytes on loopback: median %lu ms of %d\n", Median(times), runs);
  std::printf("uploads the server took: %zu\n", server.RequestsFor("/dump/upload").size());
  server.Stop();
  ::DeleteFileW(large.c_str());
  ::DeleteFileW(small.c_str());
  return 0;
}
