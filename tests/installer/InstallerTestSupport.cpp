#include "InstallerTestSupport.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace installer_test {

void WriteIni(const TempFolder& folder, const std::wstring& name, const std::wstring& text) {
  std::string bytes = "\xFF\xFE";
  bytes.append(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t));
  folder.Write(name.c_str(), bytes);
}

void WriteSolidBmp(const TempFolder& folder, const std::wstring& name, int width, int height, COLORREF color) {
  const DWORD pixelBytes = static_cast<DWORD>(width * height * 4);
  BITMAPFILEHEADER file{};
  BITMAPINFOHEADER info{};
  file.bfType = 0x4D42;
  file.bfOffBits = sizeof file + sizeof info;
  file.bfSize = file.bfOffBits + pixelBytes;
  info.biSize = sizeof info;
  info.biWidth = width;
  info.biHeight = height;
  info.biPlanes = 1;
  info.biBitCount = 32;
  info.biCompression = BI_RGB;
  std::string bytes(reinterpret_cast<const char*>(&file), sizeof file);
  bytes.append(reinterpret_cast<const char*>(&info), sizeof info);
  const std::uint32_t pixel = 0xFF000000u | (GetRValue(color) << 16) | (GetGValue(color) << 8) | GetBValue(color);
  const std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width * height), pixel);
  bytes.append(reinterpret_cast<const char*>(pixels.data()), pixelBytes);
  folder.Write(name.c_str(), bytes);
}

std::wstring FolderName(const TempFolder& folder) {
  const std::wstring& path = folder.Path();
  return path.substr(path.find_last_of(L'\\') + 1);
}

Canvas::Canvas(int width, int height, COLORREF fill) : width_(width), height_(height) {
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = width;
  bi.bmiHeader.biHeight = -height;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  dc_ = ::CreateCompatibleDC(nullptr);
  void* bits = nullptr;
  bitmap_ = ::CreateDIBSection(dc_, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  bits_ = static_cast<std::uint32_t*>(bits);
  oldBitmap_ = ::SelectObject(dc_, bitmap_);
  HBRUSH brush = ::CreateSolidBrush(fill);
  RECT all{0, 0, width, height};
  ::FillRect(dc_, &all, brush);
  ::DeleteObject(brush);
}

Canvas::~Canvas() {
  ::SelectObject(dc_, oldBitmap_);
  ::DeleteObject(bitmap_);
  ::DeleteDC(dc_);
}

COLORREF Canvas::Pixel(int x, int y) const {
  ::GdiFlush();
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return CLR_INVALID;
  const std::uint32_t p = bits_[y * width_ + x];
  return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

bool Canvas::AnyPixel(const RECT& rect, COLORREF color) const {
  for (int y = rect.top; y < rect.bottom; ++y)
    for (int x = rect.left; x < rect.right; ++x)
      if (Pixel(x, y) == color) return true;
  return false;
}

const wchar_t* RegisterTestClass(const wchar_t* name, WNDPROC procedure) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = procedure;
  wc.hInstance = ::GetModuleHandleW(nullptr);
  wc.lpszClassName = name;
  ::RegisterClassW(&wc);  // a second registration fails harmlessly
  return name;
}

TestWindow::TestWindow(HWND parent, int id, int x, int y, int width, int height, const wchar_t* className,
                       DWORD style, DWORD exStyle) {
  if (!style) style = parent ? (WS_CHILD | WS_VISIBLE) : WS_POPUP;
  hwnd_ = ::CreateWindowExW(exStyle, className ? className : RegisterTestClass(L"LudoraxInstallerTestWindow", ::DefWindowProcW), L"", style, x, y, width, height, parent,
                            parent ? reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)) : nullptr,
                            ::GetModuleHandleW(nullptr), nullptr);
}

TestWindow::~TestWindow() { Destroy(); }

void TestWindow::Destroy() {
  if (hwnd_) ::DestroyWindow(std::exchange(hwnd_, nullptr));
}

RECT TestWindow::PlacedRect() const {
  RECT r{};
  ::GetWindowRect(hwnd_, &r);
  ::MapWindowPoints(nullptr, ::GetAncestor(hwnd_, GA_PARENT), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

std::vector<LoggedMessage>& MessageLog::Entries() {
  static std::vector<LoggedMessage> entries;
  return entries;
}

int MessageLog::Count(HWND window, UINT message) {
  int n = 0;
  for (const LoggedMessage& m : Entries()) n += (m.window == window && m.message == message) ? 1 : 0;
  return n;
}

LoggedMessage MessageLog::Last(HWND window, UINT message) {
  LoggedMessage last{window, 0, 0, 0};
  for (const LoggedMessage& m : Entries())
    if (m.window == window && m.message == message) last = m;
  return last;
}

namespace {
LRESULT CALLBACK Record(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  MessageLog::Entries().push_back({hwnd, message, wParam, lParam});
  switch (message) {
    case WM_NCLBUTTONDOWN:
      return 0;
    case WM_SYSCOMMAND:
      if ((wParam & 0xFFF0) == SC_CLOSE) return 0;
      break;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
      return reinterpret_cast<LRESULT>(::GetPropW(hwnd, L"ctlcolor"));
    default:
      break;
  }
  return ::DefWindowProcW(hwnd, message, wParam, lParam);
}
}  // namespace

const wchar_t* RecordingClass() { return RegisterTestClass(L"LudoraxInstallerRecorder", &Record); }
WNDPROC RecordingProcedure() { return &Record; }

GdiplusSession::GdiplusSession() {
  Gdiplus::GdiplusStartupInput input;
  Gdiplus::GdiplusStartup(&token_, &input, nullptr);
}

GdiplusSession::~GdiplusSession() {
  if (token_) Gdiplus::GdiplusShutdown(token_);
}

}  // namespace installer_test
