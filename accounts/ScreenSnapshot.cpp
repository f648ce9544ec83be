#include "accounts/ScreenSnapshot.h"

namespace ludorax {

bool ScreenSnapshot::Take(BYTE dimAlpha) {
  origin_ = {::GetSystemMetrics(SM_XVIRTUALSCREEN), ::GetSystemMetrics(SM_YVIRTUALSCREEN)};
  size_ = {::GetSystemMetrics(SM_CXVIRTUALSCREEN), ::GetSystemMetrics(SM_CYVIRTUALSCREEN)};
  WindowDc screen(nullptr);
  if (!screen || size_.cx <= 0 || size_.cy <= 0) return false;
  bitmap_.Reset(::CreateCompatibleBitmap(screen.Get(), size_.cx, size_.cy));
  dimmedBitmap_.Reset(::CreateCompatibleBitmap(screen.Get(), size_.cx, size_.cy));
  dc_.Reset(::CreateCompatibleDC(screen.Get()));
  dimmedDc_.Reset(::CreateCompatibleDC(screen.Get()));
  if (!bitmap_ || !dimmedBitmap_ || !dc_ || !dimmedDc_) return false;
  ::SelectObject(dc_.Get(), bitmap_.Get());
  ::SelectObject(dimmedDc_.Get(), dimmedBitmap_.Get());
  if (!::BitBlt(dc_.Get(), 0, 0, size_.cx, size_.cy, screen.Get(), origin_.x, origin_.y, SRCCOPY | CAPTUREBLT))
    return false;
  const RECT all{0, 0, size_.cx, size_.cy};
  ::FillRect(dimmedDc_.Get(), &all, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
  const BLENDFUNCTION dim{AC_SRC_OVER, 0, dimAlpha, 0};
  return ::AlphaBlend(dimmedDc_.Get(), 0, 0, size_.cx, size_.cy, dc_.Get(), 0, 0, size_.cx, size_.cy, dim) != FALSE;
}

UniqueBitmap ScreenSnapshot::CopyArea(const RECT& area) const {
  const int width = area.right - area.left;
  const int height = area.bottom - area.top;
  if (!dc_ || width <= 0 || height <= 0) return {};
  UniqueBitmap copy(::CreateCompatibleBitmap(dc_.Get(), width, height));
  UniqueMemoryDc target(::CreateCompatibleDC(dc_.Get()));
  if (!copy || !target) return {};
  {
    SelectedObject selected(target.Get(), copy.Get());
    if (!::BitBlt(target.Get(), 0, 0, width, height, dc_.Get(), area.left, area.top, SRCCOPY)) return {};
  }
  return copy;
}

}  // namespace ludorax
