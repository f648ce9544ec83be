// Helpers of the installer tests: skin files in a test folder, solid-colour images,
// and a memory canvas that GDI+ and GDI draw into and the test reads back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "installer/GdiPlusHeaders.h"
#include "tests/shared/TempFolder.h"

namespace installer_test {

// Skin files written into a test folder: INI text as UTF-16 with a byte-order mark
// (which the profile functions read as Unicode), images as 32-bit BMPs of one colour.
void WriteIni(const TempFolder& folder, const std::wstring& name, const std::wstring& text);
void WriteSolidBmp(const TempFolder& folder, const std::wstring& name, int width, int height, COLORREF color);

// The folder's own name, for reaching it from a sibling folder with "..\\".
std::wstring FolderName(const TempFolder& folder);

// Registers a window class of this program once; returns its name.
const wchar_t* RegisterTestClass(const wchar_t* name, WNDPROC procedure);

// A plain window of a test class, destroyed at the end of the scope.
class TestWindow {
 public:
  // A top-level pop-up when parent is null, else a visible child with the id; style and
  // extended style, when given, replace those.
  TestWindow(HWND parent, int id, int x, int y, int width, int height, const wchar_t* className = nullptr,
             DWORD style = 0, DWORD exStyle = 0);
  ~TestWindow();
  TestWindow(const TestWindow&) = delete;
  TestWindow& operator=(const TestWindow&) = delete;
  HWND Get() const { return hwnd_; }
  // Destroys the window now (the destructor then does nothing).
  void Destroy();
  // The window's rectangle in its parent's client coordinates (the screen's for a top-level one).
  RECT PlacedRect() const;

 private:
  HWND hwnd_ = nullptr;
};

// Windows of the recording class note every message that reaches their own procedure
// (after any subclassing). They do not enter the move loop for a caption click and do
// not close on SC_CLOSE; a control-colour message is answered with the window's
// "ctlcolor" property.
struct LoggedMessage {
  HWND window;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};
class MessageLog {
 public:
  static std::vector<LoggedMessage>& Entries();
  static void Clear() { Entries().clear(); }
  // How many messages of this number reached the window.
  static int Count(HWND window, UINT message);
  // The last one, or a message of 0 when none came.
  static LoggedMessage Last(HWND window, UINT message);
};
const wchar_t* RecordingClass();
WNDPROC RecordingProcedure();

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
