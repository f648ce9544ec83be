// Benchmark of the control painters, run by hand under Wine (see README.md): one skinned
// button WM_DRAWITEM beside the same button drawn by the system, and one skinned
// progress bar WM_PAINT beside the same bar painted by the system. Median and worst in
// microseconds, the two sides alternated in one run.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "InstallerTestSupport.h"
#include "installer/SkinButton.h"
#include "installer/SkinFolder.h"
#include "installer/SkinFont.h"
#include "installer/SkinProgress.h"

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

template <typename Body>
double Timed(Body&& body) {
  const double start = Now();
  body();
  ::GdiFlush();
  return Now() - start;
}

struct Figures {
  std::vector<double> skinned;
  std::vector<double> plain;
};

void Report(const char* what, Figures figures) {
  auto median = [](std::vector<double>& samples) {
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
  };
  const double skinnedMedian = median(figures.skinned);
  const double plainMedian = median(figures.plain);
  const double skinnedWorst = figures.skinned.back();
  const double plainWorst = figures.plain.back();
  std::printf("%s: skinned median %.0f us, worst %.0f us; unskinned median %.0f us, worst %.0f us; "
              "ratio of medians %.1f, of worst %.1f\n",
              what, skinnedMedian, skinnedWorst, plainMedian, plainWorst, skinnedMedian / plainMedian,
              skinnedWorst / plainWorst);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const int runs = argc > 1 ? std::max(5, _wtoi(argv[1])) : 500;
  installer_test::GdiplusSession gdiplus;
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_PROGRESS_CLASS};
  ::InitCommonControlsEx(&controls);
  TempFolder skin;
  SkinFolder::Instance().Set(skin.Path());
  const COLORREF colors[] = {RGB(200, 60, 30), RGB(230, 90, 40), RGB(150, 40, 20), RGB(160, 160, 160),
                             RGB(200, 60, 30), RGB(220, 220, 220), RGB(60, 160, 60)};
  const wchar_t* names[] = {L"n.bmp", L"h.bmp", L"p.bmp", L"d.bmp", L"f.bmp", L"bar.bmp", L"fill.bmp"};
  for (int i = 0; i < 7; ++i) installer_test::WriteSolidBmp(skin, names[i], 24, 24, colors[i]);

  installer_test::TestWindow parent(nullptr, 0, 100, 100, 400, 200, installer_test::RecordingClass(),
                                    WS_POPUP | WS_VISIBLE);
  ::SetPropW(parent.Get(), L"background", reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(RGB(30, 60, 200) + 1)));
  ::SetPropW(parent.Get(), L"reflect", reinterpret_cast<HANDLE>(1));
  installer_test::TestWindow skinnedButton(parent.Get(), 1, 10, 10, 100, 30, L"BUTTON");
  installer_test::TestWindow plainButton(parent.Get(), 2, 120, 10, 100, 30, L"BUTTON");
  installer_test::TestWindow skinnedBar(parent.Get(), 3, 10, 60, 300, 20, PROGRESS_CLASSW);
  installer_test::TestWindow plainBar(parent.Get(), 4, 10, 100, 300, 20, PROGRESS_CLASSW);
  for (HWND button : {skinnedButton.Get(), plainButton.Get()}) ::SetWindowTextW(button, L"下一步(&N)");
  for (HWND bar : {skinnedBar.Get(), plainBar.Get()}) ::SendMessageW(bar, PBM_SETPOS, 40, 0);

  CSkinButton buttonPainter;
  for (int state = 0; state < CSkinButton::kStates; ++state) buttonPainter.SetStateImage(state, names[state]);
  buttonPainter.SetFont(CreateSkinFont(16));
  buttonPainter.SubclassWindow(skinnedButton.Get());
  CSkinProgress barPainter;
  barPainter.SetImages({names[5], names[5], names[5], names[6], names[6], names[6]});
  barPainter.SetIniText(L"%d%%");
  barPainter.SetFont(CreateSkinFont(12));
  barPainter.SubclassWindow(skinnedBar.Get());
  ::UpdateWindow(parent.Get());

  // Both buttons draw into a memory DC: the skin through WM_DRAWITEM, the system through
  // WM_PRINTCLIENT, its own drawing of the same button.
  installer_test::Canvas canvas(100, 30, RGB(255, 255, 255));
  DRAWITEMSTRUCT item{};
  item.CtlType = ODT_BUTTON;
  item.CtlID = 1;
  item.itemAction = ODA_DRAWENTIRE;
  item.hwndItem = skinnedButton.Get();
  item.hDC = canvas.Dc();
  item.rcItem = RECT{0, 0, 100, 30};
  Figures button;
  Figures bar;
  for (int i = 0; i < runs; ++i) {
    button.skinned.push_back(Timed([&] { ::SendMessageW(skinnedButton.Get(), WM_DRAWITEM, 1, reinterpret_cast<LPARAM>(&item)); }));
    button.plain.push_back(Timed([&] {
      ::SendMessageW(plainButton.Get(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.Dc()), PRF_CLIENT);
    }));
    bar.skinned.push_back(Timed([&] {
      ::InvalidateRect(skinnedBar.Get(), nullptr, FALSE);
      ::UpdateWindow(skinnedBar.Get());
    }));
    bar.plain.push_back(Timed([&] {
      ::InvalidateRect(plainBar.Get(), nullptr, FALSE);
      ::UpdateWindow(plainBar.Get());
    }));
  }
  Report("button WM_DRAWITEM 100x30", std::move(button));
  Report("progress WM_PAINT 300x20 with percentage", std::move(bar));
  std::printf("(%d runs each)\n", runs);
  return 0;
}
