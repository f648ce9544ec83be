#include "outside/htmlengine/DropDownList.h"

#include <windowsx.h>

#include <algorithm>

#include "outside/htmlengine/LayoutConstants.h"
#include "shared/Holders.h"

namespace htmlengine {
namespace {

HINSTANCE ThisModule() {
  HMODULE module = nullptr;
  ::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&ThisModule), &module);
  return module;
}

void RegisterListClass(WNDPROC proc) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  if (::GetClassInfoExW(ThisModule(), kDropDownClassName, &wc)) return;
  wc.cbSize = sizeof(wc);
  wc.style = CS_DROPSHADOW;
  wc.lpfnWndProc = proc;
  wc.hInstance = ThisModule();
  wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  wc.lpszClassName = kDropDownClassName;
  ::RegisterClassExW(&wc);
}

}  // namespace

DropDownList::DropDownList(HWND pageWindow, const RECT& controlOnScreen, std::vector<std::wstring> rows, int current,
                           HFONT font, int rowHeight, Events events)
    : rows_(std::move(rows)),
      current_(std::clamp(current, 0, std::max(0, static_cast<int>(rows_.size()) - 1))),
      font_(font),
      rowHeight_(std::max(rowHeight, 1)),
      events_(std::move(events)) {
  RegisterListClass(&DropDownList::Proc);
  int width = std::max<int>(controlOnScreen.right - controlOnScreen.left, kDropDownMinWidth);
  int height = VisibleRows() * rowHeight_ + 2 * kDropDownBorder;
  // Below the control, or above it when the work area ends first.
  MONITORINFO monitor{};
  monitor.cbSize = sizeof(monitor);
  ::GetMonitorInfoW(::MonitorFromRect(&controlOnScreen, MONITOR_DEFAULTTONEAREST), &monitor);
  int top = controlOnScreen.bottom;
  if (top + height > monitor.rcWork.bottom && controlOnScreen.top - height >= monitor.rcWork.top)
    top = controlOnScreen.top - height;
  top_ = std::clamp(current_ - VisibleRows() + 1, 0, std::max(0, static_cast<int>(rows_.size()) - VisibleRows()));
  HWND owner = ::GetAncestor(pageWindow, GA_ROOT);
  window_ = ::CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, kDropDownClassName, L"", WS_POPUP | WS_BORDER,
                              controlOnScreen.left, top, width, height, owner ? owner : pageWindow, nullptr,
                              ThisModule(), this);
  if (!window_) return;
  ::ShowWindow(window_, SW_SHOWNOACTIVATE);
  ::SetCapture(window_);
}

DropDownList::~DropDownList() {
  if (HWND window = std::exchange(window_, nullptr); window && ::IsWindow(window)) {
    ::SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    if (::GetCapture() == window) ::ReleaseCapture();
    ::DestroyWindow(window);
  }
}

int DropDownList::VisibleRows() const {
  return std::max(1, std::min(static_cast<int>(rows_.size()), kDropDownMaxRows));
}

int DropDownList::RowAt(POINT point) const {
  RECT client{};
  ::GetClientRect(window_, &client);
  if (!::PtInRect(&client, point)) return -1;
  int row = top_ + point.y / rowHeight_;
  return row < static_cast<int>(rows_.size()) ? row : -1;
}

void DropDownList::SetCurrent(int index) {
  if (rows_.empty()) return;
  current_ = std::clamp(index, 0, static_cast<int>(rows_.size()) - 1);
  if (current_ < top_) top_ = current_;
  if (current_ >= top_ + VisibleRows()) top_ = current_ - VisibleRows() + 1;
  ::InvalidateRect(window_, nullptr, FALSE);
}

bool DropDownList::OnKey(UINT key) {
  switch (key) {
    case VK_UP: SetCurrent(current_ - 1); return true;
    case VK_DOWN: SetCurrent(current_ + 1); return true;
    case VK_PRIOR: SetCurrent(current_ - VisibleRows()); return true;
    case VK_NEXT: SetCurrent(current_ + VisibleRows()); return true;
    case VK_HOME: SetCurrent(0); return true;
    case VK_END: SetCurrent(static_cast<int>(rows_.size()) - 1); return true;
    case VK_RETURN:
      if (rows_.empty()) Dismiss();
      else Choose(current_);
      return true;
    case VK_ESCAPE:
    case VK_TAB:
    case VK_F4: Dismiss(); return true;
    default: return false;
  }
}

void DropDownList::Choose(int index) {
  auto chosen = events_.chosen;  // the call may destroy this object
  chosen(index);
}

void DropDownList::Dismiss() {
  auto dismissed = events_.dismissed;
  dismissed();
}

void DropDownList::Paint() {
  ludorax::PaintDc paint(window_);
  RECT client{};
  ::GetClientRect(window_, &client);
  ::FillRect(paint.Get(), &client, ::GetSysColorBrush(COLOR_WINDOW));
  ludorax::SelectedObject font(paint.Get(), font_);
  ::SetBkMode(paint.Get(), TRANSPARENT);
  for (int row = top_; row < static_cast<int>(rows_.size()) && row < top_ + VisibleRows(); ++row) {
    RECT rect{client.left, (row - top_) * rowHeight_, client.right, (row - top_ + 1) * rowHeight_};
    bool current = row == current_;
    if (current) ::FillRect(paint.Get(), &rect, ::GetSysColorBrush(COLOR_HIGHLIGHT));
    ::SetTextColor(paint.Get(), ::GetSysColor(current ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    RECT text = rect;
    text.left += kInputPadding;
    const std::wstring& label = rows_[static_cast<size_t>(row)];
    ::DrawTextW(paint.Get(), label.c_str(), static_cast<int>(label.size()), &text,
                DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
  }
}

LRESULT CALLBACK DropDownList::Proc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_NCCREATE)
    ::SetWindowLongPtrW(window, GWLP_USERDATA,
                        reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
  auto* self = reinterpret_cast<DropDownList*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
  if (!self) return ::DefWindowProcW(window, msg, wParam, lParam);
  if (msg == WM_NCCREATE) self->window_ = window;  // messages come before CreateWindowExW returns
  if (msg == WM_NCDESTROY) {
    // Destroyed from outside (its owner went): the object only forgets the window.
    ::SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    self->window_ = nullptr;
    return ::DefWindowProcW(window, msg, wParam, lParam);
  }
  return self->Handle(msg, wParam, lParam);
}

LRESULT DropDownList::Handle(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    case WM_PAINT: Paint(); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_MOUSEMOVE: {
      int row = RowAt({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      if (row >= 0 && row != current_) SetCurrent(row);
      return 0;
    }
    case WM_MOUSEWHEEL: {
      int rows = static_cast<int>(rows_.size());
      int step = -GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA * kDropDownWheelRows;
      top_ = std::clamp(top_ + step, 0, std::max(0, rows - VisibleRows()));
      ::InvalidateRect(window_, nullptr, FALSE);
      return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      // With the mouse held, a press outside the list is a click elsewhere.
      if (RowAt({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}) < 0) {
        RECT client{};
        ::GetClientRect(window_, &client);
        if (!::PtInRect(&client, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)})) Dismiss();
      }
      return 0;
    case WM_LBUTTONUP: {
      int row = RowAt({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      if (row >= 0) Choose(row);
      return 0;
    }
    case WM_CAPTURECHANGED:
      if (reinterpret_cast<HWND>(lParam) != window_) Dismiss();
      return 0;
    case WM_KEYDOWN:
      OnKey(static_cast<UINT>(wParam));
      return 0;
    default: return ::DefWindowProcW(window_, msg, wParam, lParam);
  }
}

}  // namespace htmlengine
