// Benchmark, run by hand (not part of the suite):
//   capture_bench.exe [moves]
// One redraw of the screen-capture overlay after a mouse move, over the whole virtual
// screen: a driver thread sends the overlay mouse moves one at a time (a send returns once
// the overlay has handled the move and drawn its frame), first while the user drags out a
// selection, then while the selection is held. The capture itself runs on this thread, as
// it does in the main program. Run it on a desktop of the size to measure (README.md).
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <thread>
#include <vector>

#include "accounts/CaptureConstants.h"
#include "accounts/ScreenCapture.h"

using namespace ludorax;

namespace {

constexpr int kDefaultMoves = 200;
constexpr DWORD kOverlayWaitMs = 20000;

struct Summary {
  double median = 0;
  double mean = 0;
  double p95 = 0;
  double max = 0;
};

Summary Summarise(std::vector<double> ms) {
  Summary s;
  if (ms.empty()) return s;
  std::sort(ms.begin(), ms.end());
  for (double m : ms) s.mean += m;
  s.mean /= double(ms.size());
  s.median = ms[ms.size() / 2];
  s.p95 = ms[std::min(ms.size() - 1, ms.size() * 95 / 100)];
  s.max = ms.back();
  return s;
}

double Now() {
  static const double perMs = [] {
    LARGE_INTEGER frequency;
    ::QueryPerformanceFrequency(&frequency);
    return double(frequency.QuadPart) / 1000.0;
  }();
  LARGE_INTEGER counter;
  ::QueryPerformanceCounter(&counter);
  return double(counter.QuadPart) / perMs;
}

// Sends one move and returns how long the overlay took to handle and draw it.
double TimedMove(HWND overlay, WPARAM buttons, int x, int y) {
  const double start = Now();
  ::SendMessageW(overlay, WM_MOUSEMOVE, buttons, MAKELPARAM(x, y));
  return Now() - start;
}

void Print(const char* name, const std::vector<double>& ms) {
  const Summary s = Summarise(ms);
  std::printf("%-22s %4zu moves  median %6.2f ms  mean %6.2f ms  p95 %6.2f ms  max %6.2f ms\n", name, ms.size(),
              s.median, s.mean, s.p95, s.max);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const int moves = argc > 1 ? std::max(1, _wtoi(argv[1])) : kDefaultMoves;
  const int width = ::GetSystemMetrics(SM_CXVIRTUALSCREEN);
  const int height = ::GetSystemMetrics(SM_CYVIRTUALSCREEN);
  std::printf("virtual screen %d x %d\n", width, height);

  std::vector<double> selecting;
  std::vector<double> selected;
  bool overlayShown = false;
  std::thread driver([&] {
    HWND overlay = nullptr;
    for (const DWORD start = ::GetTickCount(); ::GetTickCount() - start < kOverlayWaitMs; ::Sleep(20)) {
      overlay = ::FindWindowW(kCaptureClassName, nullptr);
      if (overlay && ::IsWindowVisible(overlay)) break;
    }
    if (!overlay || !::IsWindowVisible(overlay)) return;
    overlayShown = true;
    // A drag across most of the screen, one step per move.
    ::SendMessageW(overlay, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(width / 8, height / 8));
    for (int i = 0; i < moves; ++i) {
      selecting.push_back(TimedMove(overlay, MK_LBUTTON, width / 8 + (width * 3 / 4) * i / moves,
                                    height / 8 + (height * 3 / 4) * i / moves));
    }
    ::SendMessageW(overlay, WM_LBUTTONUP, 0, MAKELPARAM(width * 7 / 8, height * 7 / 8));
    // The held selection: the cursor moves over it and beside it.
    for (int i = 0; i < moves; ++i) selected.push_back(TimedMove(overlay, 0, width * i / moves, height / 2));
    ::PostMessageW(overlay, WM_CLOSE, 0, 0);
  });
  CScreenCapture capture;
  const int result = capture.Run(::GetDesktopWindow(), nullptr);
  driver.join();
  if (result != 0 || !overlayShown) {
    std::printf("the overlay did not show\n");
    return 1;
  }
  Print("while selecting", selecting);
  Print("with a selection", selected);
  return 0;
}
