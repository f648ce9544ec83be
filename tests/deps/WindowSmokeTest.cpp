// The test environment for windows and sound: a real window, created and shown on the
// test display, paints and draws CJK text; a sound plays.
#include <gtest/gtest.h>
#include <windows.h>
#include <mmsystem.h>

#include <cstring>
#include <vector>

namespace {

LRESULT CALLBACK SmokeProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_PAINT) {
    PAINTSTRUCT ps;
    BeginPaint(hwnd, &ps);
    EndPaint(hwnd, &ps);
    SetPropW(hwnd, L"painted", reinterpret_cast<HANDLE>(1));
    return 0;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

// Ink of one glyph drawn into a small DIB; a font without the glyph draws a box.
std::vector<DWORD> Glyph(HDC dc, HFONT font, wchar_t ch) {
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = 32;
  bi.bmiHeader.biHeight = -32;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP bmp = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ oldBmp = SelectObject(dc, bmp);
  HGDIOBJ oldFont = SelectObject(dc, font);
  RECT r{0, 0, 32, 32};
  FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  TextOutW(dc, 2, 2, &ch, 1);
  GdiFlush();
  std::vector<DWORD> px(static_cast<DWORD*>(bits), static_cast<DWORD*>(bits) + 32 * 32);
  SelectObject(dc, oldFont);
  SelectObject(dc, oldBmp);
  DeleteObject(bmp);
  return px;
}

}  // namespace

TEST(WindowSmoke, WindowIsShownAndPainted) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = SmokeProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = L"LudoraxSmokeWindow";
  ASSERT_NE(RegisterClassW(&wc), 0);
  HWND hwnd = CreateWindowExW(0, wc.lpszClassName, L"smoke \x4E2D\x6587", WS_OVERLAPPEDWINDOW, 10, 10, 300, 200,
                              nullptr, nullptr, wc.hInstance, nullptr);
  ASSERT_NE(hwnd, nullptr);
  ShowWindow(hwnd, SW_SHOW);
  UpdateWindow(hwnd);
  EXPECT_TRUE(IsWindowVisible(hwnd));
  EXPECT_EQ(GetPropW(hwnd, L"painted"), reinterpret_cast<HANDLE>(1));

  // The system's texts are Chinese: the test prefix links the UI faces to a CJK font.
  HDC screen = GetDC(hwnd);
  HDC mem = CreateCompatibleDC(screen);
  HFONT font = CreateFontW(-22, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, ANTIALIASED_QUALITY, 0,
                           L"Tahoma");
  EXPECT_NE(Glyph(mem, font, L'\x4E2D'), Glyph(mem, font, L'\x6587'));
  DeleteObject(font);
  DeleteDC(mem);
  ReleaseDC(hwnd, screen);
  RemovePropW(hwnd, L"painted");
  DestroyWindow(hwnd);
  UnregisterClassW(wc.lpszClassName, wc.hInstance);
}

// Sound has no device here: the test environment gives Wine ALSA's null device, so
// playing a sound succeeds (and goes nowhere) instead of failing.
TEST(SoundSmoke, PlaysThroughTheNullDevice) {
  const DWORD sampleRate = 8000;
  const DWORD samples = sampleRate / 10;
  std::vector<BYTE> wav(44 + samples, 0x80);
  auto put32 = [&](size_t at, DWORD v) { std::memcpy(&wav[at], &v, 4); };
  auto put16 = [&](size_t at, WORD v) { std::memcpy(&wav[at], &v, 2); };
  std::memcpy(&wav[0], "RIFF", 4);
  put32(4, static_cast<DWORD>(wav.size() - 8));
  std::memcpy(&wav[8], "WAVEfmt ", 8);
  put32(16, 16);
  put16(20, WAVE_FORMAT_PCM);
  put16(22, 1);
  put32(24, sampleRate);
  put32(28, sampleRate);
  put16(32, 1);
  put16(34, 8);
  std::memcpy(&wav[36], "data", 4);
  put32(40, samples);
  EXPECT_TRUE(PlaySoundW(reinterpret_cast<LPCWSTR>(wav.data()), nullptr, SND_MEMORY | SND_SYNC | SND_NODEFAULT));
}
