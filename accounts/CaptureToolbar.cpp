#include "accounts/CaptureToolbar.h"

#include "accounts/CaptureConstants.h"
#include "accounts/CaptureGeometry.h"
#include "accounts/CaptureResourceIds.h"

namespace ludorax {

namespace {

HBITMAP LoadProgramBitmap(int id) { return ::LoadBitmapW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id)); }

}  // namespace

CaptureToolbar::CaptureToolbar()
    : background_(LoadProgramBitmap(IDB_CAPTURE_TOOLBAR)),
      buttons_{UniqueBitmap(LoadProgramBitmap(IDB_CAPTURE_SAVE)), UniqueBitmap(LoadProgramBitmap(IDB_CAPTURE_CANCEL)),
               UniqueBitmap(LoadProgramBitmap(IDB_CAPTURE_DONE))} {}

void CaptureToolbar::PlaceFor(const RECT& selection, SIZE screen) { position_ = ToolbarPositionFor(selection, screen); }

int CaptureToolbar::HitTest(POINT point) const { return ToolbarButtonAt(shown_, position_, point); }

bool CaptureToolbar::Contains(POINT point) const { return IsOnToolbar(shown_, position_, point); }

void CaptureToolbar::Draw(HDC target) const {
  if (!shown_) return;
  UniqueMemoryDc source(::CreateCompatibleDC(target));
  if (!source) return;
  if (background_) {
    SelectedObject selected(source.Get(), background_.Get());
    ::BitBlt(target, position_.x, position_.y, kToolbarWidth, kToolbarHeight, source.Get(), 0, 0, SRCCOPY);
  }
  for (int i = 0; i < kButtonCount; ++i) {
    if (!buttons_[i]) continue;
    SelectedObject selected(source.Get(), buttons_[i].Get());
    const RECT& place = kButtonRects[i];
    const int half = hovered_ == i + 1 ? kButtonImageWidth : 0;
    ::BitBlt(target, position_.x + place.left, position_.y + place.top, kButtonImageWidth, kButtonImageHeight,
             source.Get(), half, 0, SRCCOPY);
  }
}

}  // namespace ludorax
