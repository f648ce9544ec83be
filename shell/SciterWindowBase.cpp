#include "shell/SciterBaseWnd.h"

#include <windowsx.h>

#include <cstring>
#include <string>

#include "shared/Holders.h"
#include "shared/SystemConstants.h"
#include "shell/BoxWindowClass.h"
#include "shell/EngineHostCallback.h"
#include "shell/PageDom.h"
#include "shell/SciterEngine.h"

namespace ludorax {

namespace {

enum BorderSide { kLeft = 0, kTop = 1, kRight = 2, kBottom = 3 };

bool Inside(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

LPCWSTR CursorForZone(int zone) {
  switch (zone) {
    case WMSZ_LEFT: case WMSZ_RIGHT: return IDC_SIZEWE;
    case WMSZ_TOP: case WMSZ_BOTTOM: return IDC_SIZENS;
    case WMSZ_TOPRIGHT: case WMSZ_BOTTOMLEFT: return IDC_SIZENESW;
    case WMSZ_TOPLEFT: case WMSZ_BOTTOMRIGHT: return IDC_SIZENWSE;
    default: return nullptr;
  }
}

}  // namespace

SciterWindowBase::~SciterWindowBase() {
  if (hwnd_ && ::IsWindow(hwnd_) &&
      ::GetWindowLongPtrW(hwnd_, GWLP_USERDATA) == reinterpret_cast<LONG_PTR>(static_cast<WindowBaseMessage*>(this)))
    ::DestroyWindow(hwnd_);
}

int SciterWindowBase::Create(int x, int y, int width, int height, const wchar_t* title, HWND parent) {
  if (style_ == kStyleUseDefault) style_ = kDefaultWindowStyle;
  HWND created = ::CreateWindowExW(exStyle_, kMainWindowClass, title, style_, x, y, width, height, parent, nullptr,
                                   BoxWindowInstance(), static_cast<WindowBaseMessage*>(this));
  if (!created || !::IsWindow(created)) return 0;
  const SciterApiTable& engine = SciterEngine();
  // What the engine cannot read itself: the program's own resources.
  engine.SciterSetCallback(created, &ServeEngineHostRequest, nullptr);
  engine.SciterWindowAttachEventHandler(created, &WindowBaseMessage::EngineEvents,
                                        static_cast<WindowBaseMessage*>(this), ENGINE_EVENTS_ALL);
  if (!pageName_.empty()) LoadPage(pageName_);
  OnCreate();
  return 1;
}

int SciterWindowBase::CreateCentered(int width, int height, const wchar_t* title, HWND parent) {
  const int x = ::GetSystemMetrics(SM_CXSCREEN) / 2 - width / 2;
  const int y = ::GetSystemMetrics(SM_CYSCREEN) / 2 - height / 2;
  return Create(x, y, width, height, title, parent);
}

bool SciterWindowBase::LoadPage(const std::wstring& pageName) {
  return SciterEngine().SciterLoadFile(hwnd_, GetPageUrl(pageName).c_str()) != FALSE;
}

void SciterWindowBase::SetBorder(int left, int top, int right, int bottom) {
  border_[kLeft] = left;
  border_[kTop] = top;
  border_[kRight] = right;
  border_[kBottom] = bottom;
  resizable_ = left > 0 || top > 0 || right > 0 || bottom > 0;
}

int SciterWindowBase::BorderZoneAt(const RECT& client, const int border[4], POINT point) {
  const LONG l = border[kLeft], t = border[kTop], r = border[kRight], b = border[kBottom];
  const LONG right = client.right, bottom = client.bottom;
  const struct {
    RECT area;
    int zone;
  } order[] = {
      {{0, 0, l, t}, WMSZ_TOPLEFT},
      {{right - r, 0, right, t}, WMSZ_TOPRIGHT},
      {{0, bottom - b, l, bottom}, WMSZ_BOTTOMLEFT},
      {{right - r, bottom - b, right, bottom}, WMSZ_BOTTOMRIGHT},
      {{0, 0, l, bottom}, WMSZ_LEFT},
      {{0, 0, right, t}, WMSZ_TOP},
      {{right - r, 0, right, bottom}, WMSZ_RIGHT},
      {{0, bottom - b, right, bottom}, WMSZ_BOTTOM},
  };
  for (const auto& candidate : order)
    if (Inside(candidate.area, point)) return candidate.zone;
  return -1;
}

bool SciterWindowBase::HitTestBorder(POINT client, int* zone) const {
  RECT r{};
  ::GetClientRect(hwnd_, &r);
  const int found = BorderZoneAt(r, border_, client);
  if (zone) *zone = found;
  return found != -1;
}

int SciterWindowBase::Attach(HWND window) {
  if (!window) return 0;
  hwnd_ = window;
  ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(static_cast<WindowBaseMessage*>(this)));
  return 1;
}

void SciterWindowBase::SetCornerRounding(int width, int height, int third, int fourth) {
  corners_[0] = width;
  corners_[1] = height;
  corners_[2] = third;
  corners_[3] = fourth;
}

void SciterWindowBase::ApplyRoundedRegion() {
  if (corners_[0] <= 0 && corners_[1] <= 0 && corners_[2] <= 0 && corners_[3] <= 0) return;
  RECT client{};
  ::GetClientRect(hwnd_, &client);
  UniqueRegion region(
      ::CreateRoundRectRgn(client.left, client.top, client.right + 1, client.bottom + 1, corners_[0], corners_[1]));
  if (region && ::SetWindowRgn(hwnd_, region.Get(), TRUE)) region.Release();  // the window owns it now
}

LRESULT SciterWindowBase::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, bool* handled) {
  switch (message) {
    case WM_DESTROY: {
      ::SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
      const SciterApiTable& engine = SciterEngine();
      engine.SciterWindowDetachEventHandler(hwnd_, &WindowBaseMessage::EngineEvents,
                                            static_cast<WindowBaseMessage*>(this));
      BOOL engineHandled = FALSE;
      engine.SciterProcND(hwnd_, WM_DESTROY, wParam, lParam, &engineHandled);
      *handled = true;
      break;
    }
    case WM_SIZE:
      ApplyRoundedRegion();
      break;
    case WM_SETCURSOR:
      if (inZone_) {
        if (LPCWSTR cursor = CursorForZone(zone_)) {
          ::SetCursor(::LoadCursorW(nullptr, cursor));
          *handled = true;
          return 1;
        }
        ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
      }
      break;
    case WM_MOUSEMOVE:
      if (resizable_) {
        inZone_ = HitTestBorder(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, &zone_);
        if (inZone_) {
          *handled = true;
          return 1;
        }
      }
      break;
    case WM_LBUTTONDOWN:
      if (resizable_ && inZone_) {
        ::SendMessageW(hwnd_, WM_SYSCOMMAND, SC_SIZE | static_cast<WPARAM>(zone_), lParam);
        *handled = true;
        return 0;
      }
      if (dragByBackground_) {
        BOOL engineHandled = FALSE;
        SciterEngine().SciterProcND(hwnd_, message, wParam, lParam, &engineHandled);
        if (!engineHandled) {
          // The caption drag takes screen coordinates.
          POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
          ::ClientToScreen(hwnd_, &p);
          ::PostMessageW(hwnd_, WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(p.x, p.y));
        }
        *handled = true;
        return 1;
      }
      break;
    default:
      break;
  }
  return DispatchLifecycle(message, wParam, handled);
}

bool SciterWindowBase::on_script_call(const char* name, UINT argc, const EngineValue* argv, EngineValue* /*result*/) {
  if (!name || std::strcmp(name, kDebugFunctionName) != 0) return false;
  std::wstring line;
  for (UINT i = 0; i < argc; ++i) {
    if (i) line += L",";
    line += EngineValueText(argv[i]);
  }
  line += L"\n";
  ::OutputDebugStringW(line.c_str());
  return true;
}

}  // namespace ludorax
