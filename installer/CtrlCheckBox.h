// A check box drawn by the check-box painter from an unchecked and a checked image.
// Its clicks are commands the page skin routes to the script.
#pragma once

#include <string>

#include "installer/CtrlBase.h"
#include "installer/SkinCheckBox.h"

namespace ludorax::installer {

class CCtrlCheckBox : public CCtrlBase {
 public:
  struct Keys {
    std::wstring imageUnchecked;
    std::wstring imageChecked;
  };

  CCtrlCheckBox() noexcept : CCtrlBase(ControlKind::kCheckBox) {}

  void Load(const std::wstring& section, const std::wstring& iniPath) override;
  // Hands the painter its text, font, colour and images and lets it take the window;
  // whether it took it.
  bool Attach(HWND w) override;
  bool Detach() override;
  bool IsVisual() const override { return true; }
  bool HandlesCommand() const override { return true; }
  // A button click (notification 0).
  bool OnCommand(int notificationCode, int controlId, HWND window) override;

  const Keys& CheckBoxKeys() const noexcept { return keys_; }
  const CSkinCheckBox& Painter() const noexcept { return painter_; }

 private:
  Keys keys_;
  CSkinCheckBox painter_;
};

}  // namespace ludorax::installer
