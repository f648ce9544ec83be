// Start-up benchmark, run by hand under Wine from build/x86_64/tests:
//   startup_bench.exe [runs]
// Time from CreateProcess to the first paint of the main window, for VxLudorax.exe and for
// a bare Win32 program that opens an empty window (the floor). "Painted" is seen from
// outside: the window is visible and its process has gone idle for input, which it does
// only after handling the paint its showing queued. Prints the medians and their ratio.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "shell/ShellConstants.h"
#include "tests/fixtures/ProcessStarter.h"
#include "tests/shared/TempFolder.h"

namespace {

constexpr DWORD kWaitMs = 30000;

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

std::wstring Folder() {
  wchar_t path[MAX_PATH];
  ::GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder = path;
  return folder.substr(0, folder.find_last_of(L'\\'));
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const int runs = argc > 1 ? std::max(1, _wtoi(argv[1])) : 10;
  const std::wstring tests = Folder();
  const std::wstring bin = tests + L"\\..\\bin\\";
  // The client from a folder of its own, with a title and mutex of the benchmark's own.
  TempFolder client;
  for (const wchar_t* name : {L"VxLudorax.exe", L"sciter32.dll"})
    ::CopyFileW((bin + name).c_str(), client.File(name).c_str(), FALSE);
  ::CreateDirectoryW(client.File(L"res").c_str(), nullptr);
  ::CreateDirectoryW(client.File(L"res\\html").c_str(), nullptr);
  ::CopyFileW((bin + L"res\\html\\head.html").c_str(), client.File(L"res\\html\\head.html").c_str(), FALSE);
  const std::wstring title = L"startup-bench-" + std::to_wstring(::GetCurrentProcessId());
  client.Write(L"config.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<config>\n"
                              "<url id=\"100\">http://127.0.0.1:1/</url>\n<size id=\"100\">1000,640</size>\n"
                              "<string id=\"100\">startup-bench-" + std::to_string(::GetCurrentProcessId()) +
                              "</string>\n</config>\n");
  ::SetEnvironmentVariableW(ludorax::kInstanceSuffixVariable, title.c_str());

  std::vector<double> bare, ours;
  for (int i = 0; i < runs; ++i) {
    bare.push_back(TimeToFirstPaint(tests + L"\\bare_window.exe", title, title));
    ours.push_back(TimeToFirstPaint(client.File(L"VxLudorax.exe"), L"", title));
  }
  const double b = Median(bare), o = Median(ours);
  std::printf("runs %d: bare window %.1f ms, VxLudorax %.1f ms (medians); ratio %.2f\n", runs, b, o, b > 0 ? o / b : -1);
  return 0;
}
