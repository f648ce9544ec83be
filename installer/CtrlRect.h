// A one-pixel frame around the control's position and size, painted by the page.
#pragma once

#include "installer/CtrlShape.h"

namespace ludorax::installer {

class CCtrlRect : public CCtrlShape {
 public:
  CCtrlRect() noexcept : CCtrlShape(ControlKind::kRect) {}

  void Paint(Gdiplus::Graphics& graphics) override;
};

}  // namespace ludorax::installer
