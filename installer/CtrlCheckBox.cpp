#include "installer/CtrlCheckBox.h"

#include "installer/SkinFont.h"
#include "installer/SkinIniReader.h"

namespace ludorax::installer {

void CCtrlCheckBox::Load(const std::wstring& section, const std::wstring& iniPath) {
  CCtrlBase::Load(section, iniPath);
  const SkinIniReader ini(section, iniPath);
  keys_.imageUnchecked = ini.String(L"imageu");
  keys_.imageChecked = ini.String(L"imagec");
}

bool CCtrlCheckBox::Attach(HWND w) {
  CCtrlBase::Attach(w);
  painter_.Release();
  painter_.SetUseIniText(common_.useIniText);
  painter_.SetIniText(common_.text);
  painter_.SetFont(CreateSkinFont(common_.textSize));
  painter_.SetTextColor(common_.textColor);
  painter_.SetImages(keys_.imageUnchecked, keys_.imageChecked);
  return painter_.SubclassWindow(window_);
}

bool CCtrlCheckBox::Detach() {
  painter_.Release();
  return true;
}

bool CCtrlCheckBox::OnCommand(int notificationCode, int, HWND) { return notificationCode == BN_CLICKED; }

}  // namespace ludorax::installer
