#include "installer/CtrlEditor.h"

#include "installer/SkinFont.h"
#include "installer/SkinIniReader.h"

namespace ludorax::installer {

void CCtrlEditor::Load(const std::wstring& section, const std::wstring& iniPath) {
  CCtrlBase::Load(section, iniPath);
  keys_.textFile = SkinIniReader(section, iniPath).String(L"textfile");
}

bool CCtrlEditor::Attach(HWND w) {
  CCtrlBase::Attach(w);
  painter_.Release();
  painter_.SetIniText(common_.text);
  painter_.SetUseIniText(common_.useIniText);
  painter_.SetTextSize(common_.textSize);
  painter_.SetTextColor(common_.textColor);
  painter_.SetFont(CreateSkinFont(common_.textSize));
  painter_.LoadTextFile(keys_.textFile);
  return painter_.SubclassWindow(window_);
}

bool CCtrlEditor::Detach() {
  painter_.Release();
  return true;
}

}  // namespace ludorax::installer
