#include "installer/CtrlRect.h"

#include "installer/GdiPlusHeaders.h"
#include "shared/Holders.h"

namespace ludorax::installer {

void CCtrlRect::Paint(Gdiplus::Graphics& graphics) {
  HDC dc = graphics.GetHDC();
  if (!dc) return;
  {
    UniqueBrush brush(::CreateSolidBrush(LineColor()));
    const RECT frame{common_.posX, common_.posY, common_.posX + common_.width, common_.posY + common_.height};
    ::FrameRect(dc, &frame, brush.Get());
  }
  graphics.ReleaseHDC(dc);
}

}  // namespace ludorax::installer
