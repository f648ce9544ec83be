// Benchmark of the skinned installer windows, run by hand under Wine (see README.md):
// one paint of a 600 x 400 main skin with its step bar beside a plain copy of a bitmap
// of that size, and a page's way from ShowPages to its first paint beside the same page
// shown unskinned. Medians in microseconds, side by side in one run.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "InstallerTestSupport.h"
#include "installer/DlgMain.h"
#include "installer/SkinFolder.h"
#include "shared/Holders.h"

namespace {

using namespace ludorax::installer;

double Now() {
  static const double frequency = [] {
    LARGE_INTEGER f;
    ::QueryPerformanceFrequency(&f);
    return static_cast<double>(f.QuadPart);
  }();
  LARGE_INTEGER t;
  ::QueryPerformanceCounter(&t);
  return static_cast<double>(t.QuadPart) * 1e6 / frequency;
}

double Median(std::vector<double> samples) {
  std::sort(samples.begin(), samples.end());
  return samples[samples.size() / 2];
}

template <typename Body>
double MedianOf(int runs, Body&& body) {
  std::vector<double> samples;
  for (int i = 0; i < runs; ++i) samples.push_back(body());
  return Median(std::move(samples));
}

int g_pagePaints = 0;
LRESULT CALLBACK PageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) ++g_pagePaints;
  return ::DefWindowProcW(window, message, wParam, lParam);
}

const wchar_t* PageClass() {
  WNDCLASSW wc{};
  wc.lpfnWndProc = &PageProc;
  wc.hInstance = ::GetModuleHandleW(nullptr);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = L"LudoraxBenchPage";
  ::RegisterClassW(&wc);
  return wc.lpszClassName;
}

struct InstallerWindows {
  InstallerWindows()
      : outer(nullptr, 0, 100, 100, 600, 400, installer_test::RecordingClass(),
              WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE),
        page(outer.Get(), 1018, 20, 60, 560, 260, PageClass()) {
    for (int i = 0; i < 6; ++i)
      controls.push_back(std::make_unique<installer_test::TestWindow>(page.Get(), 1200 + i, 10, 10 + 30 * i, 200,
                                                                     24, L"BUTTON"));
  }
  installer_test::TestWindow outer;
  installer_test::TestWindow page;
  std::vector<std::unique_ptr<installer_test::TestWindow>> controls;
};

// From showing the page until its first paint is done.
double TimeToFirstPaint(bool skinned) {
  InstallerWindows windows;
  CDlgMain engine(L"main.ini");
  ::UpdateWindow(windows.outer.Get());
  g_pagePaints = 0;
  const double start = Now();
  if (skinned) {
    engine.SkinPage(windows.page.Get(), L"page", L"page.ini");
  } else {
    ::InvalidateRect(windows.outer.Get(), nullptr, TRUE);
  }
  ::RedrawWindow(windows.outer.Get(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  const double elapsed = Now() - start;
  return g_pagePaints > 0 ? elapsed : -1;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const int runs = argc > 1 ? std::max(5, _wtoi(argv[1])) : 200;
  installer_test::GdiplusSession gdiplus;
  TempFolder skin;
  SkinFolder::Instance().Set(skin.Path());
  installer_test::WriteSolidBmp(skin, L"bg.bmp", 600, 400, RGB(30, 60, 200));
  installer_test::WriteSolidBmp(skin, L"arrow.bmp", 12, 12, RGB(0, 0, 255));
  installer_test::WriteSolidBmp(skin, L"arrowsel.bmp", 12, 12, RGB(255, 255, 0));
  installer_test::WriteIni(
      skin, L"main.ini",
      L"[controls]\r\nnum=2\r\n[ctrl0]\r\ntype=dlg\r\nimage=bg.bmp\r\nadjustpos=0\r\nwidth=600\r\nheight=400\r\n"
      L"[ctrl1]\r\ntype=navigate\r\nctrlid=9\r\nposx=100\r\nposy=0\r\nwidth=400\r\nheight=40\r\ntabnum=5\r\n"
      L"tab0=欢迎\r\ntab1=许可协议\r\ntab2=选择位置\r\ntab3=正在安装\r\ntab4=完成\r\n"
      L"imagearrow=arrow.bmp\r\nimagearrowsel=arrowsel.bmp\r\n");
  installer_test::WriteIni(skin, L"page.ini",
                           L"[controls]\r\nnum=2\r\n[ctrl0]\r\ntype=dlg\r\nposx=20\r\nposy=60\r\nwidth=560\r\nheight=260\r\n"
                           L"[ctrl1]\r\ntype=cmd\r\nctrlid=9\r\nnavigatestep=2\r\n");

  // One paint of the main skin, and one plain copy of a bitmap of its size, into the window.
  InstallerWindows windows;
  auto engine = std::make_shared<CDlgMain>(L"main.ini");
  engine->SkinPage(windows.page.Get(), L"page", L"page.ini");
  ludorax::WindowDc target(windows.outer.Get());
  ludorax::UniqueMemoryDc source(::CreateCompatibleDC(target.Get()));
  ludorax::UniqueBitmap bitmap(::CreateCompatibleBitmap(target.Get(), 600, 400));
  ludorax::SelectedObject selected(source.Get(), bitmap.Get());
  const double paint = MedianOf(runs, [&] {
    const double start = Now();
    engine->Paint(target.Get());
    ::GdiFlush();
    return Now() - start;
  });
  const double copy = MedianOf(runs, [&] {
    const double start = Now();
    ::BitBlt(target.Get(), 0, 0, 600, 400, source.Get(), 0, 0, SRCCOPY);
    ::GdiFlush();
    return Now() - start;
  });
  engine.reset();

  const int pageRuns = std::max(5, runs / 10);
  std::vector<double> skinnedSamples;
  std::vector<double> plainSamples;
  for (int i = 0; i < pageRuns; ++i) {  // alternated, so both see the same machine
    skinnedSamples.push_back(TimeToFirstPaint(true));
    plainSamples.push_back(TimeToFirstPaint(false));
  }
  const double skinned = Median(skinnedSamples);
  const double plain = Median(plainSamples);

  std::printf("main skin paint 600x400 with step bar: median %.0f us; plain BitBlt 600x400: median %.0f us; ratio %.1f\n",
              paint, copy, paint / copy);
  std::printf("ShowPages to the page's first paint: median %.0f us; the page unskinned: median %.0f us; ratio %.1f\n",
              skinned, plain, skinned / plain);
  std::printf("(%d paint runs, %d page runs)\n", runs, pageRuns);
  return 0;
}
