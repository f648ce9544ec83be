// A picture area drawn by the gallery painter, showing up to five images in turn.
#pragma once

#include <windows.h>

#include <array>
#include <string>

#include "installer/CtrlBase.h"
#include "installer/InstallerConstants.h"
#include "installer/SkinGallery.h"

namespace ludorax::installer {

class CCtrlGallery : public CCtrlBase {
 public:
  struct Keys {
    std::array<std::wstring, kGalleryImages> images;
    int intervalMs = kDefaultGalleryInterval;
    RECT imageRect{};  // left, top, width, height as the keys give them
  };

  CCtrlGallery() noexcept : CCtrlBase(ControlKind::kGallery) {}

  void Load(const std::wstring& section, const std::wstring& iniPath) override;
  // Hands the painter its images, interval and image rectangle and lets it take the
  // window; whether it took it.
  bool Attach(HWND w) override;
  bool Detach() override;
  bool IsVisual() const override { return true; }

  const Keys& GalleryKeys() const noexcept { return keys_; }
  const CSkinGallery& Painter() const noexcept { return painter_; }

 private:
  Keys keys_;
  CSkinGallery painter_;
};

}  // namespace ludorax::installer
