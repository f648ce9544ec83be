#include "installer/CtrlButton.h"

#include "installer/InstallerConstants.h"
#include "installer/SkinFont.h"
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

bool CCtrlButton::Attach(HWND w) {
  if (!CCtrlBase::Attach(w)) return false;
  painter_.Release();
  // The fifth state (focused) shows the normal image.
  const std::wstring* images[CSkinButton::kStates] = {&keys_.imageNormal, &keys_.imageHot, &keys_.imagePressed,
                                                      &keys_.imageDisabled, &keys_.imageNormal};
  for (int state = 0; state < CSkinButton::kStates; ++state) painter_.SetStateImage(state, *images[state]);
  painter_.SetTextColors(keys_.textColors);
  painter_.SetUseIniText(common_.useIniText);
  painter_.SetIniText(common_.text);
  painter_.SetFont(CreateSkinFont(common_.textSize));
  painter_.SubclassWindow(window_);
  painter_.SetFocusStatus(keys_.focusStatus);
  return true;
}

bool CCtrlButton::Detach() {
  painter_.Release();
  return true;
}

}  // namespace ludorax::installer
