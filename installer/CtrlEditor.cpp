#include "installer/CtrlEditor.h"

#include "installer/SkinIniReader.h"

namespace ludorax::installer {

void CCtrlEditor::Load(const std::wstring& section, const std::wstring& iniPath) {
  CCtrlBase::Load(section, iniPath);
  keys_.textFile = SkinIniReader(section, iniPath).String(L"textfile");
}

}  // namespace ludorax::installer
