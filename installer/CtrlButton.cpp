#include "installer/CtrlButton.h"

#include "installer/InstallerConstants.h"
#include "installer/SkinIniReader.h"

namespace ludorax::installer {

void CCtrlButton::Load(const std::wstring& section, const std::wstring& iniPath) {
  CCtrlBase::Load(section, iniPath);
  const SkinIniReader ini(section, iniPath);
  keys_.imageNormal = ini.String(L"imagen");
  keys_.imageHot = ini.String(L"imageh");
  keys_.imagePressed = ini.String(L"imagep");
  keys_.imageDisabled = ini.String(L"imaged");
  keys_.focusStatus = ini.Flag(L"focusstatus", true);
  static constexpr const wchar_t* kColorKeys[] = {L"btntextncolor", L"btntexthcolor", L"btntextpcolor",
                                                  L"btntextdcolor", L"btntextfcolor"};
  for (std::size_t i = 0; i < keys_.textColors.size(); ++i)
    keys_.textColors[i] = ini.Color(kColorKeys[i], kDefaultButtonTextColor);
}

}  // namespace ludorax::installer
