// The skin engine of the installer's windows: one per Initialize. It takes over the
// outer window (the installer's, or the repair dialog) for the main skin: no frame, a
// rounded region, the skin's background, caption text and step bar, a caption band
// that drags the window, and the skin's minimise and close buttons. Its page part
// takes over the inner page for the page skin.
#pragma once

#include <windows.h>

#include <memory>
#include <mutex>
#include <string>

#include "installer/DlgSub.h"
#include "installer/PageSkin.h"
#include "installer/SubClassWndBase.h"

namespace ludorax::installer {

class CDlgMain : public CSubClassWndBase, public std::enable_shared_from_this<CDlgMain> {
 public:
  explicit CDlgMain(std::wstring mainSkinIni) : mainSkinIni_(std::move(mainSkinIni)) {}
  ~CDlgMain() override;

  void SetMainSkinIni(std::wstring iniName);
  std::wstring MainSkinIni() const;

  // Skins page and its outer window (the page's parent) from the main and page skins:
  // the main skin is (re)loaded when its INI changed, the outer window taken over when
  // this engine has none, then the page is switched. Runs on the windows' thread.
  void SkinPage(HWND page, const std::wstring& pageName, const std::wstring& pageSkinIni);
  // Gives the outer window its former procedure back; the skins stay loaded.
  void PutBackWindow();
  // Undoes all skinning at once: both skins detached and cleared, every procedure put back.
  void ReleaseWindows();

  // Draws the background, caption and page-painted controls into dc; answers 1.
  LRESULT Paint(HDC dc);

  std::shared_ptr<void> KeepAlive() override { return weak_from_this().lock(); }

  const CPageSkin& MainSkin() const noexcept { return mainSkin_; }
  const CDlgSub& Page() const noexcept { return page_; }
  const RECT& CaptionRect() const noexcept { return caption_; }

 protected:
  bool ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD messageMapId) override;
  void OnSubclassed() override;

 private:
  bool OnCommand(HWND window, WPARAM wParam, LPARAM lParam);
  bool OnLeftButtonDown(HWND window, LPARAM lParam);

  mutable std::mutex lock_;  // the INI name is also set from the installer's thread
  std::wstring mainSkinIni_;
  CPageSkin mainSkin_;
  CDlgSub page_{*this};
  RECT caption_{};
  // Set while a close button's mapped command is on its way, so that a mapped command
  // that is itself a close button goes to the installer instead of round again.
  bool mappingClose_ = false;
};

}  // namespace ludorax::installer
