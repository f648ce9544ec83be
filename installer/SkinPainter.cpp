#include "installer/SkinPainter.h"

#include "installer/ParentBackground.h"

namespace ludorax::installer {

CSkinPainter::~CSkinPainter() { Release(); }

void CSkinPainter::Release() {
  HWND window = Window();
  if (window) OnRelease();
  FreeBackground();
  // The procedure first: the painter's own rules must not stop the styles going back.
  RestoreFormerProcedure();
  if (!window || !::IsWindow(window)) {
    style_ = {};
    exStyle_ = {};
    return;
  }
  const bool frameChanged = exStyle_.saved;
  Restore(window, GWL_STYLE, style_);
  Restore(window, GWL_EXSTYLE, exStyle_);
  if (frameChanged)
    ::SetWindowPos(window, nullptr, 0, 0, 0, 0,
                   SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  ::InvalidateRect(window, nullptr, TRUE);
}

bool CSkinPainter::Unsubclass() {
  Release();
  return true;
}

bool CSkinPainter::OnOwnerDrawMessage(HWND window, UINT message, LPARAM lParam, LRESULT& result) {
  if (message == WM_ERASEBKGND) {
    Background();
    result = 1;
    return true;
  }
  if (message != WM_DRAWITEM) return false;
  const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
  if (!item || item->hwndItem != window) return false;
  DrawItem(*item);
  result = 1;
  return true;
}

bool CSkinPainter::OnSelfPaintMessage(HWND window, UINT message, LRESULT& result) {
  if (message == WM_ERASEBKGND) {
    result = 1;
    return true;
  }
  if (message != WM_PAINT) return false;
  Paint(window);
  result = 0;
  return true;
}

void CSkinPainter::ChangeStyle(LONG_PTR value, LONG_PTR mask) { Change(GWL_STYLE, style_, value, mask); }

void CSkinPainter::ChangeExStyle(LONG_PTR value, LONG_PTR mask) { Change(GWL_EXSTYLE, exStyle_, value, mask); }

void CSkinPainter::Change(int index, SavedStyle& saved, LONG_PTR value, LONG_PTR mask) {
  HWND window = Window();
  const LONG_PTR current = ::GetWindowLongPtrW(window, index);
  saved = {true, current & mask, mask};
  ::SetWindowLongPtrW(window, index, (current & ~mask) | (value & mask));
}

void CSkinPainter::Restore(HWND window, int index, SavedStyle& saved) {
  if (!saved.saved) return;
  const LONG_PTR current = ::GetWindowLongPtrW(window, index);
  ::SetWindowLongPtrW(window, index, (current & ~saved.mask) | saved.bits);
  saved = {};
}

SIZE CSkinPainter::ClientSize() const {
  RECT client{};
  ::GetClientRect(Window(), &client);
  return SIZE{client.right - client.left, client.bottom - client.top};
}

HDC CSkinPainter::Background() {
  const SIZE size = ClientSize();
  if (size.cx <= 0 || size.cy <= 0) return nullptr;
  if (cacheDc_ && size.cx == cacheSize_.cx && size.cy == cacheSize_.cy) return cacheDc_.Get();
  FreeBackground();
  WindowDc windowDc(Window());
  if (!windowDc) return nullptr;
  UniqueMemoryDc dc(::CreateCompatibleDC(windowDc.Get()));
  UniqueBitmap bitmap(::CreateCompatibleBitmap(windowDc.Get(), size.cx, size.cy));
  if (!dc || !bitmap) return nullptr;
  cacheFormerBitmap_ = ::SelectObject(dc.Get(), bitmap.Get());
  cacheDc_ = std::move(dc);
  cacheBitmap_ = std::move(bitmap);
  cacheSize_ = size;
  PaintParentBackground(Window(), cacheDc_.Get());
  OnBackgroundCaptured(cacheDc_.Get(), size);
  return cacheDc_.Get();
}

void CSkinPainter::FreeBackground() {
  if (cacheDc_ && cacheFormerBitmap_) ::SelectObject(cacheDc_.Get(), cacheFormerBitmap_);
  cacheFormerBitmap_ = nullptr;
  cacheDc_.Reset();
  cacheBitmap_.Reset();
  cacheSize_ = {};
}

void CSkinPainter::Compose(HDC target, const std::function<void(HDC picture)>& draw) {
  const SIZE size = ClientSize();
  if (!target || size.cx <= 0 || size.cy <= 0) return;
  HDC background = Background();
  UniqueMemoryDc picture(::CreateCompatibleDC(target));
  UniqueBitmap bitmap(::CreateCompatibleBitmap(target, size.cx, size.cy));
  if (!picture || !bitmap) return;
  SelectedObject selected(picture.Get(), bitmap.Get());
  if (background) ::BitBlt(picture.Get(), 0, 0, size.cx, size.cy, background, 0, 0, SRCCOPY);
  draw(picture.Get());
  ::BitBlt(target, 0, 0, size.cx, size.cy, picture.Get(), 0, 0, SRCCOPY);
}

}  // namespace ludorax::installer
