// The skin engine of the installer's windows: one per Initialize, holding the main
// skin INI that the outer window (or the repair dialog) is drawn from.
#pragma once

#include <windows.h>

#include <mutex>
#include <string>

namespace ludorax::installer {

class CDlgMain {
 public:
  explicit CDlgMain(std::wstring mainSkinIni) : mainSkinIni_(std::move(mainSkinIni)) {}

  void SetMainSkinIni(std::wstring iniName);
  std::wstring MainSkinIni() const;

  // Skins the page window and its outer window from the main and page skins. The
  // installer keeps its own look for now: drawing the skinned windows comes with
  // the subclassing windows.
  void SkinPage(HWND page, const std::wstring& pageName, const std::wstring& pageSkinIni);

 private:
  mutable std::mutex lock_;  // the repair dialog's thread reads the INI name too
  std::wstring mainSkinIni_;
};

}  // namespace ludorax::installer
