#include "installer/CtrlText.h"

#include "installer/SkinIniReader.h"

namespace ludorax::installer {

void CCtrlText::Load(const std::wstring& section, const std::wstring& iniPath) {
  CCtrlBase::Load(section, iniPath);
  const SkinIniReader ini(section, iniPath);
  keys_.image = ini.String(L"image");
  keys_.progress = ini.Flag(L"progress", false);
}

}  // namespace ludorax::installer
