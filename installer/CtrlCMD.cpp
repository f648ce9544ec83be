#include "installer/CtrlCMD.h"

#include "installer/NavigateStepMap.h"
#include "installer/SkinIniReader.h"

namespace ludorax::installer {

void CCtrlCMD::Load(const std::wstring& section, const std::wstring& iniPath) {
  CCtrlBase::Load(section, iniPath);
  const SkinIniReader ini(section, iniPath);
  keys_.navigateStep = ini.Int(L"navigatestep", kNoStep);
  keys_.disable = ini.Flag(L"disable", false);
}

bool CCtrlCMD::Attach(HWND w) {
  CCtrlBase::Attach(w);
  if (window_ && common_.useIniText) ::SetWindowTextW(window_, common_.text.c_str());
  if (keys_.navigateStep != kNoStep) {
    NavigateStepMap::Instance().Set(ControlId(), keys_.navigateStep);
    if (window_) ::InvalidateRect(window_, nullptr, TRUE);
  }
  if (window_) ::EnableWindow(window_, !keys_.disable);
  return true;
}

}  // namespace ludorax::installer
