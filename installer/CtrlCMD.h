// A page's command control: sets the window's text and enabled state, and selects the
// step of the main skin's step bar with the same control id.
#pragma once

#include "installer/CtrlBase.h"

namespace ludorax::installer {

class CCtrlCMD : public CCtrlBase {
 public:
  static constexpr int kNoStep = -1;

  struct Keys {
    int navigateStep = kNoStep;
    bool disable = false;
  };

  CCtrlCMD() noexcept : CCtrlBase(ControlKind::kCmd) {}

  void Load(const std::wstring& section, const std::wstring& iniPath) override;
  bool Attach(HWND w) override;

  const Keys& CmdKeys() const noexcept { return keys_; }

 private:
  Keys keys_;
};

}  // namespace ludorax::installer
