#include "accounts/ScreenCapture.h"

#include <windowsx.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "accounts/CaptureConstants.h"
#include "accounts/CaptureGeometry.h"
#include "accounts/CaptureImageFile.h"
#include "accounts/CaptureResourceIds.h"
#include "shared/CheckedFormat.h"

namespace ludorax {

namespace {

POINT PointOf(LPARAM lParam) { return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

void DrawText(HDC dc, POINT at, const std::optional<std::wstring>& text) {
  if (text) ::TextOutW(dc, at.x, at.y, text->c_str(), static_cast<int>(text->size()));
}

}  // namespace

CScreenCapture::CScreenCapture() : CScreenCapture(Seams()) {}

CScreenCapture::CScreenCapture(Seams seams)
    : seams_(std::move(seams)),
      infoBlend_{AC_SRC_OVER, 0, kInfoBoxAlpha, 0},
      font_(::CreateFontW(kInfoFontHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                          CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, kInfoFontFace)) {}

CScreenCapture::~CScreenCapture() = default;

const wchar_t* CScreenCapture::GetClassName() const { return kCaptureClassName; }

UINT CScreenCapture::GetClassStyle() const { return kCaptureClassStyle; }

int CScreenCapture::Run(HWND parent, const std::function<void()>& closingStep) {
  const HINSTANCE instance = ::GetModuleHandleW(nullptr);
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.style = GetClassStyle();
  windowClass.lpfnWndProc = CaptureWindowProc;
  windowClass.hInstance = instance;
  windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  windowClass.lpszClassName = GetClassName();
  // A second capture in this process finds the class registered: that is fine.
  ::RegisterClassExW(&windowClass);

  HWND overlay = ::CreateWindowExW(kCaptureWindowExStyle, GetClassName(), kCaptureWindowTitle, kCaptureWindowStyle, 0,
                                   0, kCaptureInitialWidth, kCaptureInitialHeight, parent, nullptr, instance, this);
  if (!overlay) return 1;

  MSG message{};
  while (::IsWindow(overlay)) {
    const BOOL got = ::GetMessageW(&message, nullptr, 0, 0);
    if (got == 0) {
      // The program is quitting: its own loop must see the quit too.
      ::PostQuitMessage(static_cast<int>(message.wParam));
      break;
    }
    if (got == -1) break;
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
  window_.Reset();  // gone already, unless the loop ended early
  if (closingStep) closingStep();
  return 0;
}

LRESULT CALLBACK CScreenCapture::CaptureWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* capture = reinterpret_cast<CScreenCapture*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
  if (message == WM_NCCREATE) {
    capture = static_cast<CScreenCapture*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    if (capture) {
      capture->window_.Reset(window);
      ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(capture));
    }
  }
  if (!capture) return ::DefWindowProcW(window, message, wParam, lParam);
  const LRESULT result = capture->HandleMessage(message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    ::SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    capture->window_.Release();  // the window is gone: nothing to destroy later
  }
  return result;
}

LRESULT CScreenCapture::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  HWND window = Handle();
  switch (message) {
    case WM_CREATE:
      OnCreate();
      return 0;
    case WM_PAINT: {
      PaintDc paint(window);
      Draw(paint.Get());
      return 0;
    }
    case WM_SETCURSOR:
      if (LOWORD(lParam) != HTCLIENT) break;
      ::SetCursor(cursor_);
      return 1;
    case WM_CHAR:
      if (wParam != VK_ESCAPE) break;
      Finish();
      return 0;
    case WM_LBUTTONDBLCLK:
      Finish();
      return 0;
    case WM_TIMER:
      if (wParam != kCaptureSaveTimerId) break;
      ::KillTimer(window, kCaptureSaveTimerId);
      SaveSelection();
      return 0;
    case WM_MOUSEMOVE:
      OnMouseMove(PointOf(lParam));
      return 0;
    case WM_LBUTTONDOWN:
      OnLButtonDown(PointOf(lParam));
      return 0;
    case WM_LBUTTONUP:
      OnLButtonUp(PointOf(lParam));
      return 0;
    case WM_RBUTTONUP:
      OnRButtonUp(PointOf(lParam));
      return 0;
  }
  return ::DefWindowProcW(window, message, wParam, lParam);
}

void CScreenCapture::OnCreate() {
  HWND window = Handle();
  ::ShowWindow(window, SW_HIDE);
  snapshot_.Take(kDimAlpha);
  const SIZE size = snapshot_.Size();
  WindowDc screen(nullptr);
  frameBitmap_.Reset(::CreateCompatibleBitmap(screen.Get(), size.cx, size.cy));
  frameDc_.Reset(::CreateCompatibleDC(screen.Get()));
  infoBitmap_.Reset(::CreateCompatibleBitmap(screen.Get(), kInfoBoxWidth, kInfoBoxHeight));
  infoDc_.Reset(::CreateCompatibleDC(screen.Get()));
  if (frameDc_ && frameBitmap_) ::SelectObject(frameDc_.Get(), frameBitmap_.Get());
  if (infoDc_ && infoBitmap_) ::SelectObject(infoDc_.Get(), infoBitmap_.Get());
  infoPos_ = {0, 0};
  const POINT origin = snapshot_.Origin();
  ::MoveWindow(window, origin.x, origin.y, size.cx, size.cy, FALSE);
  ::ShowWindow(window, SW_SHOW);
  crossCursor_ = ::LoadCursorW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDC_CAPTURE_CROSS));
  if (!crossCursor_) crossCursor_ = ::LoadCursorW(nullptr, IDC_CROSS);
  SetCurrentCursor(crossCursor_);
}

void CScreenCapture::SetCurrentCursor(HCURSOR cursor) {
  cursor_ = cursor;
  ::SetCursor(cursor);
}

void CScreenCapture::OnLButtonDown(POINT point) {
  dragging_ = ::PtInRect(&selection_, point) != FALSE;
  if (dragging_) anchor_ = point;
  if (selected_) {
    switch (toolbar_.HitTest(point)) {
      case kSaveButton:
        ::SetTimer(Handle(), kCaptureSaveTimerId, kCaptureSaveDelayMs, nullptr);
        break;
      case kCancelButton:
        DropSelection();
        Finish();
        break;
      case kDoneButton:
        Finish();
        break;
    }
    return;
  }
  selecting_ = true;
  selection_ = {point.x, point.y, point.x, point.y};
}

void CScreenCapture::OnMouseMove(POINT point) {
  cursorPos_ = point;
  if (selected_) {
    const bool inside = ::PtInRect(&selection_, point) != FALSE;
    if (cursorInside_ && !inside) {
      cursorInside_ = false;
      SetCurrentCursor(::LoadCursorW(nullptr, IDC_ARROW));
    } else if (inside && dragging_) {
      selection_ = MoveSelectionWithin(selection_, point.x - anchor_.x, point.y - anchor_.y, snapshot_.Size());
      anchor_ = point;
      toolbar_.PlaceFor(selection_, snapshot_.Size());
    } else if (!cursorInside_ && inside) {
      cursorInside_ = true;
      SetCurrentCursor(::LoadCursorW(nullptr, IDC_SIZEALL));
    }
  } else {
    selection_.right = point.x;
    selection_.bottom = point.y;
  }
  toolbar_.UpdateHover(point);
  Redraw();
}

void CScreenCapture::OnLButtonUp(POINT point) {
  dragging_ = false;
  if (!selecting_ || selected_) return;
  selection_ = SelectionFromDrag(POINT{selection_.left, selection_.top}, point);
  selecting_ = false;
  selected_ = true;
  cursorInside_ = true;
  SetCurrentCursor(::LoadCursorW(nullptr, IDC_SIZEALL));
  toolbar_.PlaceFor(selection_, snapshot_.Size());
  toolbar_.Show(true);
  Redraw();
}

void CScreenCapture::OnRButtonUp(POINT point) {
  if (!selected_) {
    Finish();
    return;
  }
  if (toolbar_.Contains(point)) return;
  DropSelection();
  infoPos_ = {0, 0};
  toolbar_.Show(false);
  SetCurrentCursor(crossCursor_);
  Redraw();
}

void CScreenCapture::DropSelection() {
  selected_ = false;
  selecting_ = false;
  cursorInside_ = false;
  selection_ = {};
}

bool CScreenCapture::HasSelection() const {
  const RECT area = NormalSelection();
  return (selected_ || selecting_) && area.right > area.left && area.bottom > area.top;
}

RECT CScreenCapture::NormalSelection() const {
  return RECT{std::min(selection_.left, selection_.right), std::min(selection_.top, selection_.bottom),
              std::max(selection_.left, selection_.right), std::max(selection_.top, selection_.bottom)};
}

void CScreenCapture::Redraw() {
  WindowDc dc(Handle());
  if (dc) Draw(dc.Get());
}

void CScreenCapture::Draw(HDC target) {
  if (!frameDc_ || !snapshot_.Dc()) return;
  const SIZE size = snapshot_.Size();
  const bool withSelection = selecting_ || selected_;
  if (withSelection) infoPos_ = InfoBoxPositionFor(selection_, size);
  COLORREF underCursor = 0;
  {
    // The pixel as the overlay shows it now.
    WindowDc shown(Handle());
    underCursor = shown ? ::GetPixel(shown.Get(), cursorPos_.x, cursorPos_.y) : 0;
    if (underCursor == CLR_INVALID) underCursor = 0;
  }
  HDC frame = frameDc_.Get();
  ::BitBlt(frame, 0, 0, size.cx, size.cy, snapshot_.DimmedDc(), 0, 0, SRCCOPY);
  DrawInfoBox(underCursor);
  if (withSelection) {
    const RECT area = NormalSelection();
    ::BitBlt(frame, area.left, area.top, area.right - area.left, area.bottom - area.top, snapshot_.Dc(), area.left,
             area.top, SRCCOPY);
  }
  ::AlphaBlend(frame, infoPos_.x, infoPos_.y, kInfoBoxWidth, kInfoBoxHeight, infoDc_.Get(), 0, 0, kInfoBoxWidth,
               kInfoBoxHeight, infoBlend_);
  if (withSelection) {
    UniquePen pen(::CreatePen(PS_SOLID, kSelectionBorderWidth, kSelectionBorderColour));
    SelectedObject selectedPen(frame, pen.Get());
    ::MoveToEx(frame, selection_.left, selection_.top, nullptr);
    ::LineTo(frame, selection_.right, selection_.top);
    ::LineTo(frame, selection_.right, selection_.bottom);
    ::LineTo(frame, selection_.left, selection_.bottom);
    ::LineTo(frame, selection_.left, selection_.top);
  }
  // The toolbar goes into the frame too, so the overlay gets one copy and never flickers.
  toolbar_.Draw(frame);
  ::BitBlt(target, 0, 0, size.cx, size.cy, frame, 0, 0, SRCCOPY);
}

void CScreenCapture::DrawInfoBox(COLORREF underCursor) {
  HDC box = infoDc_.Get();
  if (!box) return;
  {
    SelectedObject pen(box, ::GetStockObject(BLACK_PEN));
    SelectedObject brush(box, ::GetStockObject(BLACK_BRUSH));
    ::Rectangle(box, 0, 0, kInfoBoxWidth, kInfoBoxHeight);
  }
  SelectedObject font(box, font_.Get());
  ::SetTextColor(box, RGB(255, 255, 255));
  ::SetBkMode(box, TRANSPARENT);
  if (selecting_ || selected_) {
    DrawText(box, kInfoFirstLine,
             FormatChecked(kInfoSizeFormat, {std::abs(selection_.right - selection_.left),
                                             std::abs(selection_.bottom - selection_.top)}));
  } else {
    DrawText(box, kInfoFirstLine, FormatChecked(kInfoPositionFormat, {cursorPos_.x, cursorPos_.y}));
  }
  DrawText(box, kInfoColourLine,
           FormatChecked(kInfoColourFormat, {int(GetRValue(underCursor)), int(GetGValue(underCursor)),
                                             int(GetBValue(underCursor))}));
  DrawText(box, kInfoHintLine, std::wstring(kInfoHintText));
}

void CScreenCapture::Finish() {
  CopyToClipboard();
  Close();
}

void CScreenCapture::Close() {
  if (::IsWindow(Handle())) ::PostMessageW(Handle(), WM_CLOSE, 1, 0);
}

void CScreenCapture::CopyToClipboard() {
  if (!HasSelection()) return;
  UniqueBitmap bitmap = snapshot_.CopyArea(NormalSelection());
  if (!bitmap || !::OpenClipboard(Handle())) return;
  ::EmptyClipboard();
  // The clipboard owns the bitmap once it has taken it.
  if (::SetClipboardData(CF_BITMAP, bitmap.Get())) bitmap.Release();
  ::CloseClipboard();
}

void CScreenCapture::SaveSelection() {
  if (!HasSelection()) return;
  const std::wstring path = AskSaveFileName(Handle(), DefaultCaptureName(seams_.localTime()), seams_.saveDialog);
  if (!path.empty()) {
    UniqueBitmap bitmap = snapshot_.CopyArea(NormalSelection());
    // A file that cannot be written is not reported; the overlay closes all the same.
    if (bitmap) SaveBitmapAsImage(bitmap.Get(), path);
  }
  Close();
}

}  // namespace ludorax
