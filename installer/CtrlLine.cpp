#include "installer/CtrlLine.h"

#include "installer/GdiPlusHeaders.h"
#include "shared/Holders.h"

namespace ludorax::installer {

void CCtrlLine::Paint(Gdiplus::Graphics& graphics) {
  HDC dc = graphics.GetHDC();
  if (!dc) return;
  {
    UniquePen pen(::CreatePen(PS_SOLID, common_.height, LineColor()));
    SelectedObject selected(dc, pen.Get());
    ::MoveToEx(dc, common_.posX, common_.posY, nullptr);
    ::LineTo(dc, common_.posX + common_.width, common_.posY);
  }
  graphics.ReleaseHDC(dc);
}

}  // namespace ludorax::installer
