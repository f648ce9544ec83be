#include "installer/SkinGallery.h"

#include "installer/SkinGraphics.h"

namespace ludorax::installer {

CSkinGallery::~CSkinGallery() { Release(); }

void CSkinGallery::SetImages(const std::array<std::wstring, kGalleryImages>& skinNames) {
  for (std::size_t i = 0; i < images_.size(); ++i) {
    auto image = std::make_unique<CResImage>(skinNames[i]);
    images_[i] = image->Loaded() ? std::move(image) : nullptr;
  }
  current_ = 0;
}

void CSkinGallery::OnSubclassed() {
  ::SetTimer(Window(), kGalleryTimerId, static_cast<UINT>(intervalMs_ > 0 ? intervalMs_ : 0), nullptr);
}

void CSkinGallery::OnRelease() { ::KillTimer(Window(), kGalleryTimerId); }

bool CSkinGallery::ProcessWindowMessage(HWND window, UINT message, WPARAM, LPARAM, LRESULT& result,
                                        DWORD messageMapId) {
  if (messageMapId != 0) return false;
  if (message != WM_TIMER) return OnSelfPaintMessage(window, message, result);
  // Any timer: the next image, back to the first after the last or at an empty slot.
  ++current_;
  if (current_ > kGalleryImages - 1 || !images_[static_cast<std::size_t>(current_)]) current_ = 0;
  ::InvalidateRect(window, nullptr, TRUE);
  result = 0;
  return true;
}

void CSkinGallery::Paint(HWND window) {
  PaintDc paint(window);
  CResImage* image = images_[static_cast<std::size_t>(current_)].get();
  Compose(paint.Get(), [&](HDC picture) {
    if (!image) return;
    Gdiplus::Graphics graphics(picture);
    ApplySkinRenderingHints(graphics);
    DrawImageWhole(graphics, *image, imageRect_.left, imageRect_.top, imageRect_.right, imageRect_.bottom);
  });
}

}  // namespace ludorax::installer
