#include "shared/WindowImpl.h"

#include <string>

#include "shared/BrowserConstants.h"
#include "shared/Holders.h"

namespace ludorax {

namespace {

HINSTANCE ModuleInstance() {
  HMODULE module = nullptr;
  ::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&ModuleInstance), &module);
  return module;
}

bool OwnedByThisProcess(HWND window) {
  DWORD process = 0;
  ::GetWindowThreadProcessId(window, &process);
  return process == ::GetCurrentProcessId();
}

}  // namespace

WindowImpl::~WindowImpl() {
  if (hwnd_ && ::IsWindow(hwnd_)) {
    HWND window = hwnd_;
    ::SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    hwnd_ = nullptr;
    ::DestroyWindow(window);
  }
}

HWND WindowImpl::Create(HWND parent, const RECT* rect, bool child) {
  WNDCLASSW windowClass{};
  windowClass.style = CS_BYTEALIGNWINDOW;
  windowClass.lpfnWndProc = &WindowImpl::WindowProc;
  windowClass.hInstance = ModuleInstance();
  windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  DWORD unusedStyle = 0;
  DWORD unusedExStyle = 0;
  GetWindowClassInfo(&windowClass, &unusedStyle, &unusedExStyle);
  // Our own copy: the derived class may have pointed at a temporary.
  std::wstring className = windowClass.lpszClassName && *windowClass.lpszClassName ? windowClass.lpszClassName
                                                                                     : kDefaultWindowClass;
  windowClass.lpszClassName = className.c_str();

  WNDCLASSW existing{};
  bool registered = ::GetClassInfoW(windowClass.hInstance, windowClass.lpszClassName, &existing) != FALSE;
  if (registered && existing.lpfnWndProc != windowClass.lpfnWndProc) {
    ::UnregisterClassW(windowClass.lpszClassName, windowClass.hInstance);
    registered = false;
  }
  if (!registered) ::RegisterClassW(&windowClass);

  const DWORD style = (child ? WS_CHILD : WS_POPUP) | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
  const RECT area = rect ? *rect : RECT{};
  return ::CreateWindowExW(0, windowClass.lpszClassName, nullptr, style, area.left, area.top, area.right - area.left,
                           area.bottom - area.top, parent, nullptr, windowClass.hInstance, this);
}

void WindowImpl::GetWindowClassInfo(WNDCLASSW*, DWORD*, DWORD*) {}

bool WindowImpl::HandleMessage(UINT, WPARAM, LPARAM, LRESULT*) { return false; }

void WindowImpl::OnSize(HWND window, int width, int height) {
  if (k1_ <= 0 && k2_ <= 0 && k3_ <= 0 && k4_ <= 0) return;
  const POINT outline[] = {{0, k2_},          {k1_, 0},          {width - k2_, 0}, {width, k1_},
                           {width, height - k4_}, {width - k3_, height}, {k3_, height}, {0, height - k4_}};
  UniqueRegion region(::CreatePolygonRgn(outline, ARRAYSIZE(outline), WINDING));
  // The window owns the region once it is set.
  if (region && ::SetWindowRgn(window, region.Get(), TRUE)) region.Release();
}

void WindowImpl::SetCorners(int k1, int k2, int k3, int k4) noexcept {
  k1_ = k1;
  k2_ = k2;
  k3_ = k3;
  k4_ = k4;
}

LRESULT CALLBACK WindowImpl::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
    auto* self = static_cast<WindowImpl*>(create->lpCreateParams);
    if (self) {
      self->hwnd_ = window;
      ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    ::DefWindowProcW(window, message, wParam, lParam);
    return TRUE;
  }
  auto* self = reinterpret_cast<WindowImpl*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
  if (!self || !OwnedByThisProcess(window)) return ::DefWindowProcW(window, message, wParam, lParam);
  try {
    return self->Route(window, message, wParam, lParam);
  } catch (...) {
    ::OutputDebugStringW(L"WindowImpl: a message handler threw\n");
    return ::DefWindowProcW(window, message, wParam, lParam);
  }
}

LRESULT WindowImpl::Route(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCDESTROY) {
    LRESULT result = defaultProc_(window, message, wParam, lParam);
    ::SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    hwnd_ = nullptr;
    return result;
  }
  if (message == WM_SIZE) {
    RECT client{};
    ::GetClientRect(window, &client);
    OnSize(window, client.right, client.bottom);
  }
  LRESULT result = 0;
  if (HandleMessage(message, wParam, lParam, &result)) return result;
  return defaultProc_(window, message, wParam, lParam);
}

}  // namespace ludorax
