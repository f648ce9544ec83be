#include "installer/CtrlShape.h"

#include "installer/InstallerConstants.h"
#include "installer/SkinIniReader.h"

namespace ludorax::installer {

void CCtrlShape::Load(const std::wstring& section, const std::wstring& iniPath) {
  CCtrlBase::Load(section, iniPath);
  lineColor_ = SkinIniReader(section, iniPath).Color(L"linecolor", kDefaultLineColor);
}

bool CCtrlShape::Attach(HWND w) {
  CCtrlBase::Attach(w);
  return true;
}

}  // namespace ludorax::installer
