#include "InstallerTestSupport.h"

#include "shared/Holders.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace installer_test {

using ludorax::UniqueFile;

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

void WriteTransparentPng(const TempFolder& folder, const std::wstring& name, int width, int height) {
  Gdiplus::Bitmap bitmap(width, height, PixelFormat32bppARGB);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) bitmap.SetPixel(x, y, Gdiplus::Color(0, 0, 0, 0));
  // The PNG encoder of GDI+.
  static const CLSID kPngEncoder = {0x557CF406, 0x1A04, 0x11D3, {0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
  bitmap.Save(folder.File(name.c_str()).c_str(), &kPngEncoder, nullptr);
}

std::wstring ReadUtf16File(const std::wstring& path) {
  // Shared for reading: the installer may still have the file open for writing.
  UniqueFile file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, 0, nullptr));
  if (!file) return L"<no file>";
  std::wstring text;
  wchar_t buffer[512];
  DWORD read = 0;
  while (::ReadFile(file.Get(), buffer, sizeof buffer, &read, nullptr) && read >= sizeof(wchar_t))
    text.append(buffer, read / sizeof(wchar_t));
  return text;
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

void Canvas::CopyFromScreen(int left, int top) {
  HDC screen = ::GetDC(nullptr);
  ::BitBlt(dc_, 0, 0, width_, height_, screen, left, top, SRCCOPY);
  ::ReleaseDC(nullptr, screen);
}

void Canvas::CopyFromWindow(HWND window) {
  HDC source = ::GetDC(window);
  ::BitBlt(dc_, 0, 0, width_, height_, source, 0, 0, SRCCOPY);
  ::ReleaseDC(window, source);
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
    case WM_ERASEBKGND:
      if (const auto color = reinterpret_cast<UINT_PTR>(::GetPropW(hwnd, L"background"))) {
        RECT client{};
        ::GetClientRect(hwnd, &client);
        ludorax::UniqueBrush brush(::CreateSolidBrush(static_cast<COLORREF>(color - 1)));
        ::FillRect(reinterpret_cast<HDC>(wParam), &client, brush.Get());
        return 1;
      }
      break;
    case WM_DRAWITEM:
      if (::GetPropW(hwnd, L"reflect")) {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        return ::SendMessageW(item->hwndItem, WM_DRAWITEM, wParam, lParam);
      }
      break;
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

WNDPROC ProcedureOf(HWND window) { return reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(window, GWLP_WNDPROC)); }

std::wstring WindowText(HWND window) {
  std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(::GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

RECT WindowRegionBox(HWND window) {
  RECT box{-1, -1, -1, -1};
  ludorax::UniqueRegion region(::CreateRectRgn(0, 0, 0, 0));
  if (::GetWindowRgn(window, region.Get()) != ERROR) ::GetRgnBox(region.Get(), &box);
  return box;
}

std::vector<InstallerFunctions::Call>& InstallerFunctions::Calls() {
  static std::vector<Call> calls;
  return calls;
}

int& InstallerFunctions::Answer() {
  static int answer = 0;
  return answer;
}

int __stdcall InstallerFunctions::Execute(int address, HWND parent) {
  Calls().push_back({address, parent});
  return Answer();
}

const wchar_t* RecordingClass() { return RegisterTestClass(L"LudoraxInstallerRecorder", &Record); }
WNDPROC RecordingProcedure() { return &Record; }

TestProcess::TestProcess(const std::wstring& program, const std::wstring& arguments) {
  std::wstring commandLine = L"\"" + program + L"\" " + arguments;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  if (!::CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &info))
    return;
  ::CloseHandle(info.hThread);
  process_ = info.hProcess;
  id_ = info.dwProcessId;
}

TestProcess::~TestProcess() {
  if (!process_) return;
  if (::WaitForSingleObject(process_, 0) != WAIT_OBJECT_0) {
    ::TerminateProcess(process_, 1);
    ::WaitForSingleObject(process_, 5000);
  }
  ::CloseHandle(process_);
}

bool TestProcess::WaitForExit(DWORD ms, DWORD* exitCode) {
  if (!process_ || ::WaitForSingleObject(process_, ms) != WAIT_OBJECT_0) return false;
  if (exitCode) ::GetExitCodeProcess(process_, exitCode);
  return true;
}

HWND TestProcess::FindWindowOfClass(const wchar_t* className) const {
  return FindWindowOf(nullptr, id_, className);
}

namespace {
struct WindowSearch {
  DWORD processId;
  const wchar_t* className;
  const wchar_t* text;
  HWND found;
};

BOOL CALLBACK MatchWindow(HWND window, LPARAM param) {
  auto& search = *reinterpret_cast<WindowSearch*>(param);
  DWORD owner = 0;
  ::GetWindowThreadProcessId(window, &owner);
  wchar_t name[64] = {};
  wchar_t text[64] = {};
  ::GetClassNameW(window, name, 64);
  ::GetWindowTextW(window, text, 64);
  if ((search.processId && owner != search.processId) || !::IsWindowVisible(window) ||
      ::lstrcmpW(name, search.className) != 0 || (search.text && ::lstrcmpW(text, search.text) != 0))
    return TRUE;
  search.found = window;
  return FALSE;
}
}  // namespace

HWND FindWindowOf(HWND parent, DWORD processId, const wchar_t* className, const wchar_t* text) {
  WindowSearch search{processId, className, text, nullptr};
  if (parent) {
    ::EnumChildWindows(parent, &MatchWindow, reinterpret_cast<LPARAM>(&search));
  } else {
    ::EnumWindows(&MatchWindow, reinterpret_cast<LPARAM>(&search));
  }
  return search.found;
}

GdiTableFiller::GdiTableFiller(std::size_t spare) {
  // Regions are the smallest objects; the table ends where one cannot be made.
  constexpr std::size_t kMost = 200000;
  while (objects_.size() < kMost) {
    HGDIOBJ region = ::CreateRectRgn(0, 0, 1, 1);
    if (!region) break;
    objects_.push_back(region);
  }
  for (std::size_t i = 0; i < spare && !objects_.empty(); ++i) {
    ::DeleteObject(objects_.back());
    objects_.pop_back();
  }
}

GdiTableFiller::~GdiTableFiller() {
  for (HGDIOBJ object : objects_) ::DeleteObject(object);
}

std::size_t GdiTableFiller::Room(std::size_t limit) {
  std::vector<HGDIOBJ> made;
  while (made.size() < limit) {
    HGDIOBJ region = ::CreateRectRgn(0, 0, 1, 1);
    if (!region) break;
    made.push_back(region);
  }
  for (HGDIOBJ object : made) ::DeleteObject(object);
  return made.size();
}

GdiplusSession::GdiplusSession() {
  Gdiplus::GdiplusStartupInput input;
  Gdiplus::GdiplusStartup(&token_, &input, nullptr);
}

GdiplusSession::~GdiplusSession() {
  if (token_) Gdiplus::GdiplusShutdown(token_);
}

}  // namespace installer_test
