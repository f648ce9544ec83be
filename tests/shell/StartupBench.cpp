// Start-up benchmark, run by hand under Wine from build/x86_64/tests:
//   startup_bench.exe [runs] [VxLudorax.exe to time]
// Time from CreateProcess to the first paint of the main window, for VxLudorax.exe and for
// a bare Win32 program that opens a window (the floor), in alternating runs. "Painted" is
// seen on the screen: the pixel of the main page's title bar shows its colour, which the
// bare window fills itself with. Beside it, the older end point: the window is visible and
// its process is idle for input, which Wine reports at any peek that finds the queue empty,
// painted or not. Prints the median, the fastest and the slowest run of each and the
// ratios of the medians.
// The client runs as it ships from a folder of its own (the program, its DLLs, res\ and
// the shipped config.xml with the portal moved to a port where nothing listens), with a
// title and mutex of the benchmark's own. It registers itself with the shell and looks at
// every link on the two desktops, so the desktops hold 50 links while it runs (a few of
// them broken), of which the portal links it rewrites are put back before each run; all
// are removed at the end. The program's own registration (its shortcuts, entries and home
// path) stays.
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "shared/ShortcutHelpers.h"
#include "shared/SystemHelpers.h"
#include "shared/TextHelpers.h"
#include "shell/InstallConstants.h"
#include "shell/ShellConstants.h"
#include "tests/fixtures/ProcessStarter.h"
#include "tests/fixtures/ScreenPixels.h"
#include "tests/shared/TempFolder.h"
#include "tests/shell/FirstPaintMark.h"

namespace {

namespace fs = std::filesystem;

constexpr DWORD kWaitMs = 30000;
constexpr DWORD kPollMs = 1;
constexpr int kDesktopLinks = 50;
constexpr int kBrokenLinks = 6;
// The shipped configuration's portal, and where the benchmark moves it.
constexpr char kShippedPortal[] = "127.0.0.1:8088";
constexpr char kNoPortal[] = "127.0.0.1:1";
constexpr char kTitleElement[] = "<string id=\"100\">";
constexpr wchar_t kPortalHome[] = L"http://127.0.0.1:1";
constexpr const wchar_t* kPortalLinkArguments[] = {
    L"http://127.0.0.1:1/play?gameid=12&serverid=3",
    L"http://127.0.0.1:1/play?gameid=40",
    kPortalHome,
};
constexpr const wchar_t* kShippedLibraries[] = {L"sciter32.dll", L"ipc.dll", L"Wendrick.dll"};

// Links on the two desktops, in turn: the portal ones first, then broken ones, then links
// to a program that exists.
class DesktopLinks {
 public:
  explicit DesktopLinks(const std::wstring& browser) : browser_(browser) {
    const std::wstring desktops[] = {ludorax::GetSpecialFolderDir(ludorax::kCommonDesktopFolderId),
                                     ludorax::GetSpecialFolderDir(ludorax::kUserDesktopFolderId)};
    const std::wstring tag = std::to_wstring(::GetCurrentProcessId());
    for (int i = 0; i < kDesktopLinks; ++i) {
      const std::wstring& desktop = desktops[i % 2];
      if (desktop.empty()) continue;
      links_.push_back(desktop + L"bench-" + tag + L"-" + std::to_wstring(i) + L".lnk");
      const int portal = static_cast<int>(std::size(kPortalLinkArguments));
      if (i < portal) continue;  // made by PutPortalLinksBack
      const std::wstring target = i < portal + kBrokenLinks ? L"C:\\gone\\tool" + std::to_wstring(i) + L".exe" : browser_;
      ludorax::CreateShortcut(links_.back(), target, L"C:\\", L"--page " + std::to_wstring(i), L"", L"");
    }
  }
  ~DesktopLinks() {
    for (const std::wstring& link : links_) ::DeleteFileW(link.c_str());
  }
  void PutPortalLinksBack() {
    for (size_t i = 0; i < std::size(kPortalLinkArguments) && i < links_.size(); ++i)
      ludorax::CreateShortcut(links_[i], browser_, L"C:\\", kPortalLinkArguments[i], L"", L"");
  }

 private:
  std::wstring browser_;
  std::vector<std::wstring> links_;
};

double NowMs() {
  LARGE_INTEGER f, c;
  ::QueryPerformanceFrequency(&f);
  ::QueryPerformanceCounter(&c);
  return 1000.0 * static_cast<double>(c.QuadPart) / static_cast<double>(f.QuadPart);
}

bool ShowsFirstPaint(HWND window) {
  POINT mark = ludorax::testing::kFirstPaintPoint;
  if (!::ClientToScreen(window, &mark)) return false;
  const ludorax::testing::ScreenPixels screen(RECT{mark.x, mark.y, mark.x + 1, mark.y + 1});
  return screen.Pixel(0, 0) == ludorax::testing::kFirstPaintColour;
}

// Milliseconds from CreateProcess to each end point; -1 when it was not reached.
struct StartTimes {
  double painted = -1;  // the mark's colour is on the screen
  double idle = -1;     // the window is visible, then the process is idle for input
};

StartTimes TimeStart(const std::wstring& exe, const std::wstring& arguments, const std::wstring& title,
                     const std::wstring& folder) {
  StartTimes times;
  const double start = NowMs();
  ludorax::testing::ProcessOptions options;
  options.directory = folder;
  const ludorax::testing::StartedProcess started = ludorax::testing::StartProcess(exe, arguments, options);
  if (!started) return times;
  std::atomic<HWND> window{nullptr};
  std::atomic<bool> gaveUp{false};
  double idle = -1;
  // The older end point in a thread of its own, so that neither wait delays the other.
  std::thread idleWatch([&] {
    while (!gaveUp && NowMs() - start < kWaitMs) {
      HWND found = window;
      if (found && ::IsWindowVisible(found)) {
        if (::WaitForInputIdle(started.process.Get(), kWaitMs) == 0) idle = NowMs() - start;
        return;
      }
      ::Sleep(kPollMs);
    }
  });
  while (NowMs() - start < kWaitMs) {
    HWND found = ::FindWindowW(nullptr, title.c_str());
    window = found;
    if (found && ::IsWindowVisible(found) && ShowsFirstPaint(found)) {
      times.painted = NowMs() - start;
      break;
    }
    ::Sleep(kPollMs);
  }
  gaveUp = times.painted < 0;
  idleWatch.join();
  times.idle = idle;
  if (HWND found = window) ::PostMessageW(found, WM_CLOSE, 0, 0);
  ludorax::testing::WaitForExit(started.process.Get(), kWaitMs);
  return times;
}

struct Spread {
  double median = -1, fastest = -1, slowest = -1;
  size_t reached = 0;
};

Spread SpreadOf(const std::vector<StartTimes>& runs, double StartTimes::*endPoint) {
  std::vector<double> values;
  for (const StartTimes& run : runs)
    if (run.*endPoint >= 0) values.push_back(run.*endPoint);
  if (values.empty()) return {};
  std::sort(values.begin(), values.end());
  return Spread{values[values.size() / 2], values.front(), values.back(), values.size()};
}

void PrintEndPoint(const char* name, const std::vector<StartTimes>& bare, const std::vector<StartTimes>& ours,
                   double StartTimes::*endPoint) {
  const Spread b = SpreadOf(bare, endPoint), o = SpreadOf(ours, endPoint);
  std::printf("%s: bare window %.1f ms (%.1f-%.1f, %zu runs), VxLudorax %.1f ms (%.1f-%.1f, %zu runs); ratio %.2f\n",
              name, b.median, b.fastest, b.slowest, b.reached, o.median, o.fastest, o.slowest, o.reached,
              b.median > 0 && o.median > 0 ? o.median / b.median : -1);
}

std::wstring ThisProgramFolder() {
  wchar_t path[MAX_PATH];
  ::GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder = path;
  return folder.substr(0, folder.find_last_of(L'\\'));
}

std::string ReadText(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The shipped configuration with the portal where nothing answers and the benchmark's title.
std::string BenchConfig(const fs::path& shipped, const std::string& title) {
  std::string config = ReadText(shipped);
  const std::string portal = kShippedPortal;
  for (size_t at = config.find(portal); at != std::string::npos; at = config.find(portal, at))
    config.replace(at, portal.size(), kNoPortal);
  const size_t value = config.find(kTitleElement);
  if (value == std::string::npos) return config;
  const size_t begin = value + std::size(kTitleElement) - 1;
  const size_t end = config.find('<', begin);
  if (end != std::string::npos) config.replace(begin, end - begin, title);
  return config;
}

// The client as it ships, into `folder`; false with a message when a file is missing.
bool CopyClient(const fs::path& bin, const fs::path& program, const fs::path& folder) {
  std::error_code failed;
  fs::copy_file(program, folder / L"VxLudorax.exe", failed);
  for (const wchar_t* library : kShippedLibraries)
    if (!failed) fs::copy_file(bin / library, folder / library, failed);
  if (!failed) fs::copy(bin / L"res", folder / L"res", fs::copy_options::recursive, failed);
  if (failed) std::printf("cannot copy the client for the benchmark: %s\n", failed.message().c_str());
  return !failed;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const int runs = argc > 1 ? std::max(1, _wtoi(argv[1])) : 10;
  const std::wstring tests = ThisProgramFolder();
  const fs::path bin = tests + L"\\..\\bin";
  const fs::path program = argc > 2 ? fs::path(argv[2]) : bin / L"VxLudorax.exe";
  const std::wstring title = L"startup-bench-" + std::to_wstring(::GetCurrentProcessId());
  TempFolder client;
  if (!CopyClient(bin, program, client.Path())) return 1;
  client.Write(L"config.xml", BenchConfig(bin / L"config.xml", ludorax::WideToUtf8(title)));
  ::SetEnvironmentVariableW(ludorax::kInstanceSuffixVariable, title.c_str());

  DesktopLinks links(tests + L"\\bare_window.exe");
  std::vector<StartTimes> bare, ours;
  for (int i = 0; i < runs; ++i) {
    bare.push_back(TimeStart(tests + L"\\bare_window.exe", title, title, client.Path()));
    links.PutPortalLinksBack();
    ours.push_back(TimeStart(client.File(L"VxLudorax.exe"), L"", title, client.Path()));
  }
  std::printf("runs %d, median (fastest-slowest):\n", runs);
  PrintEndPoint("first paint", bare, ours, &StartTimes::painted);
  PrintEndPoint("visible and idle", bare, ours, &StartTimes::idle);
  return 0;
}
