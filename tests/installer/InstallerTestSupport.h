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
// A PNG whose every pixel is fully transparent (GDI+ must be running).
void WriteTransparentPng(const TempFolder& folder, const std::wstring& name, int width, int height);

// A file the test installers write, UTF-16 without a byte-order mark; "<no file>" when missing.
std::wstring ReadUtf16File(const std::wstring& path);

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
// "ctlcolor" property. With a "background" property (a COLORREF + 1) they erase in that
// colour, and with a "reflect" property they hand WM_DRAWITEM to the item's window, as
// a skinned page does.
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

// An installer's window as the plug-in meets it: a captioned top-level outer window with
// a child page of id 1018, both of the recording class.
struct InstallerWindows {
  static constexpr DWORD kOuterStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_VISIBLE;
  static constexpr DWORD kOuterExStyle = WS_EX_WINDOWEDGE | WS_EX_CONTROLPARENT | WS_EX_APPWINDOW;
  static constexpr int kPageId = 1018;
  TestWindow outer{nullptr, 0, 40, 40, 700, 500, RecordingClass(), kOuterStyle, kOuterExStyle};
  TestWindow page{outer.Get(), kPageId, 10, 60, 300, 200, RecordingClass()};
};

WNDPROC ProcedureOf(HWND window);
std::wstring WindowText(HWND window);
// The bounds of the window's region; all -1 when it has none.
RECT WindowRegionBox(HWND window);

// Stands in for the installer's function runner: notes each call and gives the answer set.
struct InstallerFunctions {
  struct Call {
    int address;
    HWND parent;
  };
  static std::vector<Call>& Calls();
  static int& Answer();
  static int __stdcall Execute(int address, HWND parent);
  static void Reset() {
    Calls().clear();
    Answer() = 0;
  }
};

// A top-down 32-bit DIB selected into a memory DC.
class Canvas {
 public:
  Canvas(int width, int height, COLORREF fill);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  HDC Dc() const { return dc_; }
  // Copies what the screen shows from (left, top) on, windows of other processes included.
  void CopyFromScreen(int left, int top);
  // Copies what the window shows, from its client origin on.
  void CopyFromWindow(HWND window);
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

// A program started for a test; ended by force if it still runs at the end of the scope.
class TestProcess {
 public:
  TestProcess(const std::wstring& program, const std::wstring& arguments);
  ~TestProcess();
  TestProcess(const TestProcess&) = delete;
  TestProcess& operator=(const TestProcess&) = delete;

  bool Started() const { return process_ != nullptr; }
  DWORD Id() const { return id_; }
  // Whether it ended within the time; its exit code goes to exitCode.
  bool WaitForExit(DWORD ms, DWORD* exitCode = nullptr);
  // Its visible top-level window of the class, null when none (yet).
  HWND FindWindowOfClass(const wchar_t* className) const;

 private:
  HANDLE process_ = nullptr;
  DWORD id_ = 0;
};

// The first visible window of the class (and text, when given): a top-level window of
// the process (any process for 0) when parent is null, else a descendant of parent.
HWND FindWindowOf(HWND parent, DWORD processId, const wchar_t* className, const wchar_t* text = nullptr);

// Polls until the condition holds or the time is over; answers the last result.
template <typename Condition>
bool WaitUntil(Condition condition, DWORD ms) {
  const ULONGLONG end = ::GetTickCount64() + ms;
  for (;;) {
    if (condition()) return true;
    if (::GetTickCount64() >= end) return false;
    MSG message;
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&message);
    ::Sleep(20);
  }
}

// Fills this process's GDI object table until only `spare` objects are left, for the
// life of the scope: a drawing that leaks runs out of objects and visibly fails.
class GdiTableFiller {
 public:
  explicit GdiTableFiller(std::size_t spare);
  ~GdiTableFiller();
  GdiTableFiller(const GdiTableFiller&) = delete;
  GdiTableFiller& operator=(const GdiTableFiller&) = delete;
  std::size_t Filled() const { return objects_.size(); }
  // How many more objects can be made now (up to limit); they are freed again.
  static std::size_t Room(std::size_t limit);

 private:
  std::vector<HGDIOBJ> objects_;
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
