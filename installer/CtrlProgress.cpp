#include "installer/CtrlProgress.h"

#include "installer/SkinFont.h"
#include "installer/SkinIniReader.h"

namespace ludorax::installer {

void CCtrlProgress::Load(const std::wstring& section, const std::wstring& iniPath) {
  CCtrlBase::Load(section, iniPath);
  const SkinIniReader ini(section, iniPath);
  keys_.barLeft = ini.String(L"imagel");
  keys_.barMiddle = ini.String(L"imagem");
  keys_.barRight = ini.String(L"imager");
  keys_.fillLeft = ini.String(L"fillimagel");
  keys_.fillMiddle = ini.String(L"fillimagem");
  keys_.fillRight = ini.String(L"fillimager");
}

bool CCtrlProgress::Attach(HWND w) {
  CCtrlBase::Attach(w);
  painter_.Release();
  painter_.SetImages(keys_);
  painter_.SetIniText(common_.text);
  painter_.SetTextSize(common_.textSize);
  painter_.SetTextColor(common_.textColor);
  painter_.SetFont(CreateSkinFont(common_.textSize));
  return painter_.SubclassWindow(window_);
}

bool CCtrlProgress::Detach() {
  painter_.Release();
  return true;
}

}  // namespace ludorax::installer
