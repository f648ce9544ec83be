#include "installer/CtrlLine.h"

#include "installer/GdiPlusHeaders.h"

#include "installer/InstallerConstants.h"
#include "installer/SkinIniReader.h"
#include "shared/Holders.h"

namespace ludorax::installer {

void CCtrlLine::Load(const std::wstring& section, const std::wstring& iniPath) {
  CCtrlBase::Load(section, iniPath);
  lineColor_ = SkinIniReader(section, iniPath).Color(L"linecolor", kDefaultLineColor);
}

bool CCtrlLine::Attach(HWND w) {
  CCtrlBase::Attach(w);
  return true;
}

void CCtrlLine::Paint(Gdiplus::Graphics& graphics) {
  HDC dc = graphics.GetHDC();
  if (!dc) return;
  {
    UniquePen pen(::CreatePen(PS_SOLID, common_.height, lineColor_));
    SelectedObject selected(dc, pen.Get());
    ::MoveToEx(dc, common_.posX, common_.posY, nullptr);
    ::LineTo(dc, common_.posX + common_.width, common_.posY);
  }
  graphics.ReleaseHDC(dc);
}

}  // namespace ludorax::installer
