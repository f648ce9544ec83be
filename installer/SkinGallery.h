// The painter of a picture static: up to five images shown in turn, one per tick of its
// timer, in a rectangle of the control.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "installer/InstallerConstants.h"
#include "installer/ResImage.h"
#include "installer/SkinPainter.h"

namespace ludorax::installer {

class CSkinGallery : public CSkinPainter {
 public:
  ~CSkinGallery() override;

  // An empty name or a file that does not load leaves its slot empty.
  void SetImages(const std::array<std::wstring, kGalleryImages>& skinNames);
  void SetInterval(int ms) { intervalMs_ = ms; }
  // x, y, width, height within the control.
  void SetImageRect(const RECT& rect) { imageRect_ = rect; }

  int Current() const noexcept { return current_; }

 protected:
  bool ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD messageMapId) override;
  void OnSubclassed() override;
  void OnRelease() override;
  void Paint(HWND window) override;

 private:

  std::array<std::unique_ptr<CResImage>, kGalleryImages> images_;
  int intervalMs_ = kDefaultGalleryInterval;
  RECT imageRect_{};
  int current_ = 0;
};

}  // namespace ludorax::installer
