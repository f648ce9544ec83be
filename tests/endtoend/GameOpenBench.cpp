// Benchmark, run by hand (see README.md): how long the main program takes from opening a
// game's tab to its host's page-ready, and how much memory one host process uses. The
// client runs from the end-to-end folder with the local test server as its portal; after
// the first game (from the command line) every further game is opened by handing a line
// over to the running client, each in a new tab with a host of its own.
#include <winsock2.h>  // before windows.h: the test server needs it first
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "shared/Holders.h"
#include "tests/endtoend/GameClientFolder.h"
#include "tests/fixtures/DebugOutputCapture.h"
#include "tests/fixtures/LocalTestServer.h"
#include "tests/fixtures/ProcessStarter.h"

namespace {

using ludorax::UniqueHandle;
using ludorax::endtoend::GameClientFolder;
using ludorax::testing::CannedReply;
using ludorax::testing::DebugOutputCapture;
using ludorax::testing::LocalTestServer;

constexpr DWORD kWaitMs = 30000;

struct HostMemory {
  SIZE_T workingSet = 0;
  SIZE_T committed = 0;
};

HostMemory MemoryOf(DWORD processId) {
  HostMemory memory;
  UniqueHandle process(::OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, processId));
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof(counters);
  if (process && ::GetProcessMemoryInfo(process.Get(), &counters, sizeof(counters))) {
    memory.workingSet = counters.WorkingSetSize;
    memory.committed = counters.PagefileUsage;
  }
  return memory;
}

// Milliseconds from "tab N: opening" to "tab N: page ready", or -1.
long long OpenToReady(DebugOutputCapture& capture, int tabId) {
  const std::string tab = "tab " + std::to_string(tabId) + ": ";
  const int opening = capture.WaitFor(tab + "opening", kWaitMs);
  const int ready = capture.WaitFor(tab + "page ready", kWaitMs);
  if (opening < 0 || ready < 0) return -1;
  const auto lines = capture.Lines();
  return static_cast<long long>(lines[size_t(ready)].tickMs - lines[size_t(opening)].tickMs);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const int games = argc > 1 ? std::max(1, _wtoi(argv[1])) : 8;
  LocalTestServer portal;
  if (!portal.Start()) return 1;
  CannedReply guest;
  guest.body = R"({"code":1,"data":{"user_id":"900","token":"BENCH","username":"g","logintype":5,"timeout":"120"}})";
  portal.SetReply("/api/guest", guest);
  CannedReply page;
  page.contentType = "text/html; charset=utf-8";
  page.body = "<html><body>game</body></html>";
  portal.SetReply("/game/start", page);
  const std::wstring title = L"Ludorax game open bench " + std::to_wstring(::GetCurrentProcessId());
  GameClientFolder folder(portal.Port(), title);

  DebugOutputCapture capture;
  if (!capture.Start(folder.Program(), L"gid=1&sid=1")) return 1;
  HWND mainWindow = ludorax::endtoend::WaitForMainWindow(title, kWaitMs);
  if (!mainWindow) return 1;

  std::vector<long long> times;
  for (int game = 1; game <= games; ++game) {
    const std::wstring line = L"gid=" + std::to_wstring(game) + L"&sid=1";
    if (game > 1 && ludorax::testing::RunToEnd(folder.Program(), line, kWaitMs) != 0) return 1;
    const long long ms = OpenToReady(capture, game);
    if (ms < 0) {
      std::fprintf(stderr, "game %d: no page ready\n", game);
      return 1;
    }
    times.push_back(ms);
  }
  const std::vector<DWORD> hosts = capture.ProcessesNamed(L"Fennimor.exe");
  std::vector<HostMemory> memory;
  for (DWORD host : hosts) memory.push_back(MemoryOf(host));

  ::PostMessageW(mainWindow, WM_CLOSE, 0, 0);
  capture.WaitAllExited(kWaitMs);

  std::sort(times.begin(), times.end());
  std::printf("open to page ready, %zu games: min %lld ms, median %lld ms, max %lld ms\n", times.size(),
              times.front(), times[times.size() / 2], times.back());
  if (!memory.empty()) {
    std::sort(memory.begin(), memory.end(),
              [](const HostMemory& a, const HostMemory& b) { return a.workingSet < b.workingSet; });
    const HostMemory& median = memory[memory.size() / 2];
    std::printf("one host process, median of %zu: working set %.1f MiB, committed %.1f MiB\n", memory.size(),
                median.workingSet / 1048576.0, median.committed / 1048576.0);
  }
  return 0;
}
