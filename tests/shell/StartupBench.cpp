// Start-up benchmark, run by hand under Wine from build/x86_64/tests:
//   startup_bench.exe [runs] [VxLudorax.exe to time]
// Time from CreateProcess to the first paint of the main window, for VxLudorax.exe and for
// a bare Win32 program that opens an empty window (the floor). "Painted" is seen from
// outside: the window is visible and its process has gone idle for input, which it does
// only after handling the paint its showing queued. Prints the medians and their ratio.
// The program registers itself with the shell before its window and looks at every link
// on the two desktops, so the desktops hold 50 links while it runs (a few of them broken),
// of which the portal links it rewrites are put back before each run; all are removed at
// the end. The program's own registration (its shortcuts, entries and home path) stays.
#include <windows.h>

#include <algorithm>
#include <iterator>
#include <cstdio>
#include <string>
#include <vector>

#include "shared/ShortcutHelpers.h"
#include "shared/SystemHelpers.h"
#include "shell/InstallConstants.h"
#include "shell/ShellConstants.h"
#include "shared/TextHelpers.h"
#include "tests/fixtures/ProcessStarter.h"
#include "tests/shared/TempFolder.h"

namespace {

constexpr DWORD kWaitMs = 30000;
constexpr int kDesktopLinks = 50;
constexpr int kBrokenLinks = 6;
constexpr char kPortalDomain[] = "127.0.0.1";
constexpr wchar_t kPortalHome[] = L"http://127.0.0.1:1";
constexpr const wchar_t* kPortalLinkArguments[] = {
    L"http://127.0.0.1:1/play?gameid=12&serverid=3",
    L"http://127.0.0.1:1/play?gameid=40",
    kPortalHome,
};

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

// Milliseconds to the first paint of the window with this title, or -1.
double TimeToFirstPaint(const std::wstring& exe, const std::wstring& arguments, const std::wstring& title) {
  const double start = NowMs();
  const ludorax::testing::StartedProcess started = ludorax::testing::StartProcess(exe, arguments);
  if (!started) return -1;
  HWND window = nullptr;
  double painted = -1;
  while (NowMs() - start < kWaitMs) {
    window = ::FindWindowW(nullptr, title.c_str());
    if (window && ::IsWindowVisible(window)) {
      ::WaitForInputIdle(started.process.Get(), kWaitMs);
      painted = NowMs() - start;
      break;
    }
    ::Sleep(1);
  }
  if (window) ::PostMessageW(window, WM_CLOSE, 0, 0);
  ludorax::testing::WaitForExit(started.process.Get(), kWaitMs);
  return painted;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? -1 : values[values.size() / 2];
}

std::wstring ThisProgramFolder() {
  wchar_t path[MAX_PATH];
  ::GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder = path;
  return folder.substr(0, folder.find_last_of(L'\\'));
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const int runs = argc > 1 ? std::max(1, _wtoi(argv[1])) : 10;
  const std::wstring tests = ThisProgramFolder();
  const std::wstring bin = tests + L"\\..\\bin\\";
  const std::wstring program = argc > 2 ? argv[2] : bin + L"VxLudorax.exe";
  // The client from a folder of its own, with a title and mutex of the benchmark's own.
  TempFolder client;
  ::CopyFileW(program.c_str(), client.File(L"VxLudorax.exe").c_str(), FALSE);
  ::CopyFileW((bin + L"sciter32.dll").c_str(), client.File(L"sciter32.dll").c_str(), FALSE);
  ::CreateDirectoryW(client.File(L"res").c_str(), nullptr);
  ::CreateDirectoryW(client.File(L"res\\html").c_str(), nullptr);
  ::CopyFileW((bin + L"res\\html\\head.html").c_str(), client.File(L"res\\html\\head.html").c_str(), FALSE);
  const std::wstring title = L"startup-bench-" + std::to_wstring(::GetCurrentProcessId());
  client.Write(L"config.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<config>\n"
                              "<setting name=\"PORTAL_DOMAIN\">" + std::string(kPortalDomain) + "</setting>\n"
                              "<setting name=\"PORTAL_HOME\">" + ludorax::WideToUtf8(kPortalHome) + "</setting>\n"
                              "<url id=\"100\">http://127.0.0.1:1/</url>\n<size id=\"100\">1000,640</size>\n"
                              "<string id=\"100\">startup-bench-" + std::to_string(::GetCurrentProcessId()) +
                              "</string>\n</config>\n");
  ::SetEnvironmentVariableW(ludorax::kInstanceSuffixVariable, title.c_str());

  DesktopLinks links(tests + L"\\bare_window.exe");
  std::vector<double> bare, ours;
  for (int i = 0; i < runs; ++i) {
    bare.push_back(TimeToFirstPaint(tests + L"\\bare_window.exe", title, title));
    links.PutPortalLinksBack();
    ours.push_back(TimeToFirstPaint(client.File(L"VxLudorax.exe"), L"", title));
  }
  const double b = Median(bare), o = Median(ours);
  std::printf("runs %d: bare window %.1f ms, VxLudorax %.1f ms (medians); ratio %.2f\n", runs, b, o, b > 0 ? o / b : -1);
  return 0;
}
