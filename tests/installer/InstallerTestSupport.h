// Helpers of the installer tests: a scratch folder with skin files, solid-colour images,
// and a memory canvas that GDI+ and GDI draw into and the test reads back.
#pragma once

#include <windows.h>
#include "installer/GdiPlusHeaders.h"

#include <cstdint>
#include <string>
#include <vector>

namespace installer_test {

// A fresh folder under the temp folder, removed with its files at the end.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::wstring& Path() const { return path_; }
  std::wstring File(const std::wstring& name) const { return path_ + L"\\" + name; }
  // Creates a folder inside, removed with the rest; returns its path.
  std::wstring Subfolder(const std::wstring& name) const;
  // UTF-16 with a byte-order mark, which the profile functions read as Unicode.
  void WriteIni(const std::wstring& name, const std::wstring& text) const;
  // A 32-bit BMP of one colour.
  void WriteSolidBmp(const std::wstring& name, int width, int height, COLORREF color) const;

 private:
  std::wstring path_;
  mutable std::vector<std::wstring> files_;
  mutable std::vector<std::wstring> folders_;
};

// Registers a window class of this program once; returns its name.
const wchar_t* RegisterTestClass(const wchar_t* name, WNDPROC procedure);

// A plain window of a test class, destroyed at the end of the scope.
class TestWindow {
 public:
  // A top-level pop-up when parent is null, else a child with the id.
  TestWindow(HWND parent, int id, int x, int y, int width, int height, const wchar_t* className = nullptr);
  ~TestWindow();
  TestWindow(const TestWindow&) = delete;
  TestWindow& operator=(const TestWindow&) = delete;
  HWND Get() const { return hwnd_; }
  // The window's rectangle in its parent's client coordinates (the screen's for a top-level one).
  RECT PlacedRect() const;

 private:
  HWND hwnd_ = nullptr;
};

// A top-down 32-bit DIB selected into a memory DC.
class Canvas {
 public:
  Canvas(int width, int height, COLORREF fill);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  HDC Dc() const { return dc_; }
  COLORREF Pixel(int x, int y) const;
  // Whether any pixel of the rectangle has exactly this colour.
  bool AnyPixel(const RECT& rect, COLORREF color) const;

 private:
  int width_;
  int height_;
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ oldBitmap_ = nullptr;
  std::uint32_t* bits_ = nullptr;
};

// GDI+ for the life of a test suite.
class GdiplusSession {
 public:
  GdiplusSession();
  ~GdiplusSession();

 private:
  ULONG_PTR token_ = 0;
};

}  // namespace installer_test
