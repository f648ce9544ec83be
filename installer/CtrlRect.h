// A one-pixel frame that the page paints at the control's position and size.
#pragma once

#include "installer/CtrlBase.h"

namespace ludorax::installer {

class CCtrlRect : public CCtrlBase {
 public:
  CCtrlRect() noexcept : CCtrlBase(ControlKind::kRect) {}

  void Load(const std::wstring& section, const std::wstring& iniPath) override;
  // Drawn by the page whether or not a window of its id exists.
  bool Attach(HWND w) override;
  bool IsVisual() const override { return true; }
  bool IsParentPainted() const override { return true; }
  void Paint(Gdiplus::Graphics& graphics) override;
  // The page paints it: its window, if any, is neither moved nor shown.
  void Reposition() override {}
  void Show(bool) override {}

  COLORREF LineColor() const noexcept { return lineColor_; }

 private:
  COLORREF lineColor_ = 0;
};

}  // namespace ludorax::installer
