// A picture area drawn by the gallery painter, showing up to five images in turn.
#pragma once

#include <windows.h>

#include <array>
#include <string>

#include "installer/CtrlBase.h"
#include "installer/InstallerConstants.h"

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
  bool IsVisual() const override { return true; }

  const Keys& GalleryKeys() const noexcept { return keys_; }

 private:
  Keys keys_;
};

}  // namespace ludorax::installer
