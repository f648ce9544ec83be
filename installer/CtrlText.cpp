#include "installer/CtrlText.h"

#include "installer/SkinFont.h"
#include "installer/SkinIniReader.h"

namespace ludorax::installer {

void CCtrlText::Load(const std::wstring& section, const std::wstring& iniPath) {
  CCtrlBase::Load(section, iniPath);
  const SkinIniReader ini(section, iniPath);
  keys_.image = ini.String(L"image");
  keys_.progress = ini.Flag(L"progress", false);
}

bool CCtrlText::Attach(HWND w) {
  CCtrlBase::Attach(w);
  painter_.Release();
  painter_.SetProgress(keys_.progress);
  painter_.SetIniText(common_.text);
  painter_.SetUseIniText(common_.useIniText);
  painter_.SetFont(CreateSkinFont(common_.textSize));
  painter_.SetTextColor(common_.textColor);
  painter_.SetImage(keys_.image);
  return painter_.SubclassWindow(window_);
}

bool CCtrlText::Detach() {
  painter_.Release();
  return true;
}

}  // namespace ludorax::installer
