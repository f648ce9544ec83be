#include "installer/CtrlCheckBox.h"

#include "installer/SkinIniReader.h"

namespace ludorax::installer {

void CCtrlCheckBox::Load(const std::wstring& section, const std::wstring& iniPath) {
  CCtrlBase::Load(section, iniPath);
  const SkinIniReader ini(section, iniPath);
  keys_.imageUnchecked = ini.String(L"imageu");
  keys_.imageChecked = ini.String(L"imagec");
}

bool CCtrlCheckBox::OnCommand(int notificationCode, int, HWND) { return notificationCode == BN_CLICKED; }

}  // namespace ludorax::installer
