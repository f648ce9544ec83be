#include "installer/CtrlRect.h"

#include "installer/GdiPlusHeaders.h"

#include "installer/InstallerConstants.h"
#include "installer/SkinIniReader.h"
#include "shared/Holders.h"

namespace ludorax::installer {

void CCtrlRect::Load(const std::wstring& section, const std::wstring& iniPath) {
  CCtrlBase::Load(section, iniPath);
  lineColor_ = SkinIniReader(section, iniPath).Color(L"linecolor", kDefaultLineColor);
}

bool CCtrlRect::Attach(HWND w) {
  CCtrlBase::Attach(w);
  return true;
}

void CCtrlRect::Paint(Gdiplus::Graphics& graphics) {
  HDC dc = graphics.GetHDC();
  if (!dc) return;
  {
    UniqueBrush brush(::CreateSolidBrush(lineColor_));
    const RECT frame{common_.posX, common_.posY, common_.posX + common_.width, common_.posY + common_.height};
    ::FrameRect(dc, &frame, brush.Get());
  }
  graphics.ReleaseHDC(dc);
}

}  // namespace ludorax::installer
