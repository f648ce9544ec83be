#include "installer/DlgMain.h"

namespace ludorax::installer {

void CDlgMain::SetMainSkinIni(std::wstring iniName) {
  std::lock_guard guard(lock_);
  mainSkinIni_ = std::move(iniName);
}

std::wstring CDlgMain::MainSkinIni() const {
  std::lock_guard guard(lock_);
  return mainSkinIni_;
}

void CDlgMain::SkinPage(HWND, const std::wstring&, const std::wstring&) {}

}  // namespace ludorax::installer
