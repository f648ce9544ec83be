// What lines and frames share: one colour, drawn by the page at the control's own
// position and size, so that a window of their id (if any) is neither moved nor shown.
#pragma once

#include "installer/CtrlBase.h"

namespace ludorax::installer {

class CCtrlShape : public CCtrlBase {
 public:
  using CCtrlBase::CCtrlBase;

  void Load(const std::wstring& section, const std::wstring& iniPath) override;
  // Drawn by the page whether or not a window of its id exists.
  bool Attach(HWND w) override;
  bool IsVisual() const override { return true; }
  bool IsParentPainted() const override { return true; }
  void Reposition() override {}
  void Show(bool) override {}

  COLORREF LineColor() const noexcept { return lineColor_; }

 private:
  COLORREF lineColor_ = 0;
};

}  // namespace ludorax::installer
