#include "tests/htmlengine/TestWindow.h"

namespace enginetest {
namespace {

constexpr wchar_t kClassName[] = L"htmlengine-test-page-window";

void SetKeyState(UINT key, bool down) {
  BYTE state[256];
  ::GetKeyboardState(state);
  state[key] = down ? 0x80 : 0;
  ::SetKeyboardState(state);
}

}  // namespace

TestWindow::TestWindow(int width, int height, bool visible) {
  static const ATOM kClass = [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = Proc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = kClassName;
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    wc.style = CS_DBLCLKS;
    return ::RegisterClassExW(&wc);
  }();
  (void)kClass;
  window_ = ::CreateWindowExW(WS_EX_TOPMOST, kClassName, L"engine test", WS_POPUP | (visible ? WS_VISIBLE : 0), 0, 0,
                              width, height, nullptr, nullptr, ::GetModuleHandleW(nullptr), this);
  ::SetForegroundWindow(window_);
  ::SetFocus(window_);
}

TestWindow::~TestWindow() {
  if (Alive()) {
    ::SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    ::DestroyWindow(window_);
  }
  MSG msg;
  while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&msg);
}

LRESULT CALLBACK TestWindow::Proc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_NCCREATE)
    ::SetWindowLongPtrW(window, GWLP_USERDATA,
                        reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
  auto* self = reinterpret_cast<TestWindow*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
  if (msg == WM_CLOSE && self) {
    ++self->closeRequests;
    if (self->allowClose) ::DestroyWindow(window);
    return 0;
  }
  BOOL handled = FALSE;
  LRESULT result = Api().SciterProcND(window, msg, wParam, lParam, &handled);
  if (self && (msg == WM_LBUTTONDOWN || msg == WM_LBUTTONDBLCLK)) (handled ? self->handledPresses : self->unhandledPresses)++;
  if (handled) return result;
  return ::DefWindowProcW(window, msg, wParam, lParam);
}

bool TestWindow::Load(const std::string& html) {
  folder_.Write(L"page.html", html);
  if (!Api().SciterLoadFile(window_, PageUrl(folder_, L"page.html").c_str())) return false;
  if (!::IsWindowVisible(window_)) ::ShowWindow(window_, SW_SHOW);
  Pump();
  return true;
}

void TestWindow::Pump() {
  MSG msg;
  while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
  if (Alive()) ::UpdateWindow(window_);
}

COLORREF TestWindow::Pixel(int x, int y) const {
  HDC dc = ::GetDC(window_);
  COLORREF color = ::GetPixel(dc, x, y) & 0xFFFFFF;
  ::ReleaseDC(window_, dc);
  return color;
}

void TestWindow::Click(int x, int y, UINT press) {
  ::SendMessageW(window_, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
  ::SendMessageW(window_, press, MK_LBUTTON, MAKELPARAM(x, y));
  ::SendMessageW(window_, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
  Pump();
}

void TestWindow::Key(UINT virtualKey, bool control, bool alt, bool shift) {
  SetKeyState(VK_CONTROL, control);
  SetKeyState(VK_MENU, alt);
  SetKeyState(VK_SHIFT, shift);
  UINT down = alt && !control ? WM_SYSKEYDOWN : WM_KEYDOWN;
  LPARAM flags = 1 | (alt ? (1 << 29) : 0);
  ::SendMessageW(window_, down, virtualKey, flags);
  ::SendMessageW(window_, down == WM_SYSKEYDOWN ? WM_SYSKEYUP : WM_KEYUP, virtualKey, flags | (3u << 30));
  SetKeyState(VK_CONTROL, false);
  SetKeyState(VK_MENU, false);
  SetKeyState(VK_SHIFT, false);
  Pump();
}

void TestWindow::Type(const std::wstring& text) {
  for (wchar_t c : text) ::SendMessageW(window_, WM_CHAR, c, 1);
  Pump();
}

void TestWindow::Wheel(int x, int y, int notches) {
  POINT screen{x, y};
  ::ClientToScreen(window_, &screen);
  ::SendMessageW(window_, WM_MOUSEWHEEL, MAKEWPARAM(0, notches * WHEEL_DELTA), MAKELPARAM(screen.x, screen.y));
  Pump();
}

ElementHandle TestWindow::Element(const char* selector) const { return Select(Root(window_), selector); }

std::wstring TestWindow::Value(const char* selector) const {
  EngineValue value;
  Api().ValueInit(&value);
  Api().SciterGetValue(Element(selector), &value);
  std::wstring text = ValueText(value);
  Api().ValueClear(&value);
  return text;
}

std::wstring TestWindow::Call(const char* function) {
  EngineValue result;
  if (!Api().SciterCall(window_, function, 0, nullptr, &result)) return L"(failed)";
  std::wstring text = ValueText(result);
  Api().ValueClear(&result);
  return text;
}

}  // namespace enginetest
