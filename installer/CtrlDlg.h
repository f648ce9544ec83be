// The skinned window itself: its background image, caption text, caption band and
// size, and which control a close button triggers instead of closing.
#pragma once

#include <memory>
#include <string>

#include "installer/CtrlBase.h"
#include "installer/InstallerConstants.h"
#include "installer/ResImage.h"
#include "shared/Holders.h"

namespace ludorax::installer {

class CCtrlDlg : public CCtrlBase {
 public:
  static constexpr int kNoCloseMap = -1;

  struct Keys {
    std::wstring image;
    int titleLeft = kDefaultTitleLeft;
    int titleTop = kDefaultTitleTop;
    int titleWidth = kDefaultTitleWidth;
    int titleHeight = kDefaultTitleHeight;
    int captionHeight = kDefaultCaptionHeight;
    int closeMapControl = kNoCloseMap;
    bool center = false;
  };

  CCtrlDlg() noexcept : CCtrlBase(ControlKind::kDlg) {}
  ~CCtrlDlg() override;

  void Load(const std::wstring& section, const std::wstring& iniPath) override;
  // The window is w itself; it is placed (and centred) but neither looked up nor shown.
  bool Attach(HWND w) override;
  bool Detach() override;
  bool IsVisual() const override { return true; }
  void Paint(Gdiplus::Graphics& graphics) override;

  const Keys& DlgKeys() const noexcept { return keys_; }
  const CResImage* Image() const noexcept { return image_.get(); }

 private:
  Keys keys_;
  std::unique_ptr<CResImage> image_;
  UniqueFont font_;
};

}  // namespace ludorax::installer
