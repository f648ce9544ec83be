// The installer's inner page, taken over for its page skin: it shows the outer window's
// skin through its background, passes owner drawing and control colours to the skinned
// controls, routes commands to the script, and keeps its size to itself.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "installer/PageSkin.h"
#include "installer/SubClassWndBase.h"

namespace ludorax::installer {

class CDlgSub : public CSubClassWndBase {
 public:
  // owner: the outer window's object, which must outlive the page's messages.
  explicit CDlgSub(CSubClassWndBase& owner) noexcept : owner_(owner) {}
  ~CDlgSub() override;

  // Skins page with the page INI (the page name + ".ini" when the INI is empty) unless
  // that INI is already the page skin, and places the page where the skin's dlg entry says.
  void SwitchPage(const std::wstring& pageName, const std::wstring& pageSkinIni, HWND page);
  // Clears the page skin and gives the page its procedure back.
  void Release();
  // Lets go of the page, putting its procedure back.
  bool Unsubclass() override;

  std::shared_ptr<void> KeepAlive() override { return owner_.KeepAlive(); }

  const CPageSkin& Skin() const noexcept { return skin_; }

 protected:
  bool ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD messageMapId) override;

 private:
  CSubClassWndBase& owner_;
  CPageSkin skin_;
};

}  // namespace ludorax::installer
