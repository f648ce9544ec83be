// The screen capture over a window that paints four known colours: the overlay as it is
// shown, the clipboard, and the saved files, with mouse and key messages posted to the
// overlay by a driver thread while the capture runs its own loop on this thread. Each test
// runs its own capture: a second one in a process works.
#include <gtest/gtest.h>

#include <windows.h>
#include <objbase.h>
#include <gdiplus.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "accounts/CaptureConstants.h"
#include "accounts/CaptureGeometry.h"
#include "accounts/ScreenCapture.h"
#include "shared/Holders.h"
#include "shared/WindowHolder.h"
#include "tests/shared/TempFolder.h"

using namespace ludorax;

namespace {

// The pattern window: four quadrants of 120 x 80 pixels.
constexpr int kPatternLeft = 200;
constexpr int kPatternTop = 150;
constexpr int kQuadrantWidth = 120;
constexpr int kQuadrantHeight = 80;
constexpr COLORREF kQuadrants[2][2] = {{RGB(255, 0, 0), RGB(0, 255, 0)}, {RGB(0, 0, 255), RGB(255, 255, 255)}};
constexpr wchar_t kPatternClass[] = L"LudoraxCapturePattern";

COLORREF PatternAt(int x, int y) {  // pattern coordinates
  return kQuadrants[y / kQuadrantHeight][x / kQuadrantWidth];
}

LRESULT CALLBACK PatternProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    PaintDc paint(window);
    for (int row = 0; row < 2; ++row) {
      for (int column = 0; column < 2; ++column) {
        UniqueBrush brush(::CreateSolidBrush(kQuadrants[row][column]));
        const RECT quadrant{column * kQuadrantWidth, row * kQuadrantHeight, (column + 1) * kQuadrantWidth,
                            (row + 1) * kQuadrantHeight};
        ::FillRect(paint.Get(), &quadrant, brush.Get());
      }
    }
    return 0;
  }
  return ::DefWindowProcW(window, message, wParam, lParam);
}

void Pump(DWORD ms) {
  for (const DWORD start = ::GetTickCount(); ::GetTickCount() - start < ms;) {
    MSG message;
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&message);
      ::DispatchMessageW(&message);
    }
    ::Sleep(10);
  }
}

HWND FindOverlay() { return ::FindWindowW(kCaptureClassName, nullptr); }

// Posts to the overlay from another thread, as the user's mouse and keys would reach it.
class Driver {
 public:
  // Waits for the overlay to be shown, then runs the script; the overlay is closed in the
  // end if the script left it open, so that no test hangs.
  explicit Driver(std::function<void(HWND)> script)
      : thread_([this, script = std::move(script)] {
          HWND overlay = nullptr;
          for (DWORD start = ::GetTickCount(); ::GetTickCount() - start < 20000; ::Sleep(20)) {
            overlay = FindOverlay();
            if (overlay && ::IsWindowVisible(overlay)) break;
          }
          if (!overlay) return;
          ::Sleep(200);
          script(overlay);
          ::Sleep(3000);
          if (::IsWindow(overlay)) {
            leftOpen_ = true;
            ::PostMessageW(overlay, WM_CLOSE, 0, 0);
          }
        }) {}
  ~Driver() { Join(); }
  void Join() {
    if (thread_.joinable()) thread_.join();
  }
  bool LeftOpen() const { return leftOpen_; }

 private:
  std::atomic<bool> leftOpen_{false};
  std::thread thread_;
};

LPARAM At(int x, int y) { return MAKELPARAM(x, y); }

void Post(HWND overlay, UINT message, WPARAM wParam, int x, int y) {
  ::PostMessageW(overlay, message, wParam, At(x, y));
  ::Sleep(60);
}

// Drags out a selection in screen coordinates (the virtual screen starts at 0, 0 here).
void Drag(HWND overlay, POINT from, POINT to) {
  Post(overlay, WM_MOUSEMOVE, 0, from.x, from.y);
  Post(overlay, WM_LBUTTONDOWN, MK_LBUTTON, from.x, from.y);
  Post(overlay, WM_MOUSEMOVE, MK_LBUTTON, (from.x + to.x) / 2, (from.y + to.y) / 2);
  Post(overlay, WM_MOUSEMOVE, MK_LBUTTON, to.x, to.y);
  Post(overlay, WM_LBUTTONUP, 0, to.x, to.y);
  ::Sleep(300);
}

COLORREF ScreenPixel(int x, int y) {
  WindowDc screen(nullptr);
  return ::GetPixel(screen.Get(), x, y);
}

bool Near(COLORREF actual, COLORREF expected, int tolerance) {
  return std::abs(GetRValue(actual) - GetRValue(expected)) <= tolerance &&
         std::abs(GetGValue(actual) - GetGValue(expected)) <= tolerance &&
         std::abs(GetBValue(actual) - GetBValue(expected)) <= tolerance;
}

// A colour blended over black with the dimming alpha.
COLORREF Dimmed(COLORREF colour) {
  auto dim = [](int c) { return c * kDimAlpha / 255; };
  return RGB(dim(GetRValue(colour)), dim(GetGValue(colour)), dim(GetBValue(colour)));
}

std::string Describe(COLORREF c) {
  return std::to_string(GetRValue(c)) + "," + std::to_string(GetGValue(c)) + "," + std::to_string(GetBValue(c));
}

// The selection of these tests: 120 x 80 pixels over the middle of the pattern, so it holds
// a part of each quadrant.
constexpr POINT kFrom{kPatternLeft + 60, kPatternTop + 40};
constexpr POINT kTo{kPatternLeft + 180, kPatternTop + 120};
constexpr int kSelectionWidth = kTo.x - kFrom.x;
constexpr int kSelectionHeight = kTo.y - kFrom.y;

// Points of the selection (its own coordinates) well inside each quadrant, and their colours.
struct Sample {
  int x, y;
};
constexpr Sample kSamples[] = {{20, 15}, {100, 15}, {20, 65}, {100, 65}};
COLORREF SelectionColourAt(const Sample& s) { return PatternAt(kFrom.x - kPatternLeft + s.x, kFrom.y - kPatternTop + s.y); }

class ScreenCaptureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = PatternProc;
    windowClass.hInstance = ::GetModuleHandleW(nullptr);
    windowClass.lpszClassName = kPatternClass;
    ::RegisterClassExW(&windowClass);
    pattern_.Reset(::CreateWindowExW(0, kPatternClass, L"pattern", WS_POPUP | WS_VISIBLE, kPatternLeft, kPatternTop,
                                     2 * kQuadrantWidth, 2 * kQuadrantHeight, nullptr, nullptr,
                                     ::GetModuleHandleW(nullptr), nullptr));
    ASSERT_TRUE(pattern_);
    ::UpdateWindow(pattern_.Get());
    Pump(300);
    ASSERT_TRUE(Near(ScreenPixel(kPatternLeft + 10, kPatternTop + 10), RGB(255, 0, 0), 0))
        << "the screen shows the pattern: " << Describe(ScreenPixel(kPatternLeft + 10, kPatternTop + 10));
  }
  void TearDown() override {
    pattern_.Reset();
    Pump(100);
  }

  static void PutTextOnClipboard(const wchar_t* text) {
    ASSERT_TRUE(::OpenClipboard(nullptr));
    ::EmptyClipboard();
    const size_t bytes = (wcslen(text) + 1) * sizeof(wchar_t);
    HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, bytes);
    memcpy(::GlobalLock(memory), text, bytes);
    ::GlobalUnlock(memory);
    if (!::SetClipboardData(CF_UNICODETEXT, memory)) ::GlobalFree(memory);
    ::CloseClipboard();
  }

  UniqueWindow pattern_;
};

TEST_F(ScreenCaptureTest, OverlayDimsTheScreenAndADoubleClickCopiesTheSelection) {
  PutTextOnClipboard(L"before");
  COLORREF outside = 0, inside[4] = {}, borderTop = 0, borderLeft = 0;
  Driver driver([&](HWND overlay) {
    Drag(overlay, kFrom, kTo);
    outside = ScreenPixel(kPatternLeft + 10, kPatternTop + 10);
    for (int i = 0; i < 4; ++i) inside[i] = ScreenPixel(kFrom.x + kSamples[i].x, kFrom.y + kSamples[i].y);
    borderTop = ScreenPixel(kFrom.x + 50, kFrom.y);
    borderLeft = ScreenPixel(kFrom.x, kFrom.y + 50);
    Post(overlay, WM_LBUTTONDBLCLK, MK_LBUTTON, kFrom.x + 50, kFrom.y + 50);
  });
  CScreenCapture capture;
  bool closingStepRan = false;
  EXPECT_EQ(capture.Run(::GetDesktopWindow(), [&] { closingStepRan = true; }), 0);
  driver.Join();
  EXPECT_FALSE(driver.LeftOpen());
  EXPECT_TRUE(closingStepRan);
  EXPECT_FALSE(::IsWindow(FindOverlay()));

  EXPECT_TRUE(Near(outside, Dimmed(RGB(255, 0, 0)), 3)) << Describe(outside);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(Near(inside[i], SelectionColourAt(kSamples[i]), 0)) << i << ": " << Describe(inside[i]);
  EXPECT_EQ(borderTop, kSelectionBorderColour) << Describe(borderTop);
  EXPECT_EQ(borderLeft, kSelectionBorderColour) << Describe(borderLeft);

  ASSERT_TRUE(::OpenClipboard(nullptr));
  HBITMAP copied = static_cast<HBITMAP>(::GetClipboardData(CF_BITMAP));
  ASSERT_NE(copied, nullptr);
  BITMAP info{};
  ASSERT_TRUE(::GetObjectW(copied, sizeof(info), &info));
  EXPECT_EQ(info.bmWidth, kSelectionWidth);
  EXPECT_EQ(info.bmHeight, kSelectionHeight);
  {
    UniqueMemoryDc dc(::CreateCompatibleDC(nullptr));
    SelectedObject selected(dc.Get(), copied);
    for (const Sample& s : kSamples)
      EXPECT_EQ(::GetPixel(dc.Get(), s.x, s.y), SelectionColourAt(s)) << s.x << "," << s.y;
  }
  ::CloseClipboard();
}

TEST_F(ScreenCaptureTest, EscWithoutASelectionLeavesTheClipboardAlone) {
  PutTextOnClipboard(L"kept");
  Driver driver([](HWND overlay) { Post(overlay, WM_CHAR, VK_ESCAPE, 0, 0); });
  CScreenCapture capture;
  EXPECT_EQ(capture.Run(::GetDesktopWindow(), nullptr), 0);
  driver.Join();
  EXPECT_FALSE(driver.LeftOpen());
  ASSERT_TRUE(::OpenClipboard(nullptr));
  EXPECT_FALSE(::IsClipboardFormatAvailable(CF_BITMAP));
  HANDLE text = ::GetClipboardData(CF_UNICODETEXT);
  ASSERT_NE(text, nullptr);
  EXPECT_STREQ(static_cast<const wchar_t*>(::GlobalLock(text)), L"kept");
  ::GlobalUnlock(text);
  ::CloseClipboard();
}

// GDI+ for reading the saved files back.
class GdiPlus {
 public:
  GdiPlus() {
    Gdiplus::GdiplusStartupInput input;
    Gdiplus::GdiplusStartup(&token_, &input, nullptr);
  }
  ~GdiPlus() { Gdiplus::GdiplusShutdown(token_); }

 private:
  ULONG_PTR token_ = 0;
};

TEST_F(ScreenCaptureTest, SaveButtonWritesEachImageTypeWithTheSelectionsPixels) {
  struct Case {
    const char* name;
    int type;
    const wchar_t* extension;
    int tolerance;
  } cases[] = {
      {"BMP", 1, L".bmp", 0},
      {"JPEG, within its loss", 2, L".jpg", 24},
      {"PNG", 3, L".png", 0},
      {"GIF", 4, L".gif", 0},
  };
  TempFolder folder;
  GdiPlus gdiPlus;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::wstring offeredName;
    CScreenCapture::Seams seams;
    seams.saveDialog = [&](HWND, const std::wstring& defaultName, std::wstring* name, int* type) {
      offeredName = defaultName;
      *name = folder.Path() + L"\\shot";
      *type = c.type;
      return true;
    };
    seams.localTime = [] {
      SYSTEMTIME time{};
      time.wYear = 2017;
      time.wMonth = 1;
      time.wDay = 2;
      time.wHour = 3;
      time.wMinute = 4;
      time.wSecond = 5;
      return time;
    };
    Driver driver([](HWND overlay) {
      Drag(overlay, kFrom, kTo);
      const RECT selection{kFrom.x, kFrom.y, kTo.x, kTo.y};
      const POINT toolbar = ToolbarPositionFor(selection, SIZE{::GetSystemMetrics(SM_CXVIRTUALSCREEN),
                                                                ::GetSystemMetrics(SM_CYVIRTUALSCREEN)});
      const POINT save{toolbar.x + kButtonRects[0].left + 5, toolbar.y + kButtonRects[0].top + 5};
      Post(overlay, WM_MOUSEMOVE, 0, save.x, save.y);
      Post(overlay, WM_LBUTTONDOWN, MK_LBUTTON, save.x, save.y);
      Post(overlay, WM_LBUTTONUP, 0, save.x, save.y);
    });
    CScreenCapture capture(seams);
    EXPECT_EQ(capture.Run(::GetDesktopWindow(), nullptr), 0);
    driver.Join();
    EXPECT_FALSE(driver.LeftOpen()) << "the save closes the overlay";
    EXPECT_EQ(offeredName, L"Ludorax截图20170102030405");

    const std::wstring path = folder.Path() + L"\\shot" + c.extension;
    Gdiplus::Bitmap saved(path.c_str());
    ASSERT_EQ(saved.GetLastStatus(), Gdiplus::Ok);
    EXPECT_EQ(int(saved.GetWidth()), kSelectionWidth);
    EXPECT_EQ(int(saved.GetHeight()), kSelectionHeight);
    for (const Sample& s : kSamples) {
      Gdiplus::Color colour;
      ASSERT_EQ(saved.GetPixel(s.x, s.y, &colour), Gdiplus::Ok);
      const COLORREF read = RGB(colour.GetR(), colour.GetG(), colour.GetB());
      EXPECT_TRUE(Near(read, SelectionColourAt(s), c.tolerance)) << s.x << "," << s.y << ": " << Describe(read);
    }
  }
}

}  // namespace
