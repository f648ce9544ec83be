// A horizontal line, as thick as the control is high, that the page paints.
#pragma once

#include "installer/CtrlShape.h"

namespace ludorax::installer {

class CCtrlLine : public CCtrlShape {
 public:
  CCtrlLine() noexcept : CCtrlShape(ControlKind::kLine) {}

  void Paint(Gdiplus::Graphics& graphics) override;
};

}  // namespace ludorax::installer
