// A push button drawn by the button painter from four state images and five text colours.
#pragma once

#include <array>
#include <string>

#include "installer/CtrlBase.h"
#include "installer/SkinButton.h"

namespace ludorax::installer {

class CCtrlButton : public CCtrlBase {
 public:
  struct Keys {
    std::wstring imageNormal;
    std::wstring imageHot;
    std::wstring imagePressed;
    std::wstring imageDisabled;
    bool focusStatus = true;
    // Normal, hot, pressed, disabled, focused.
    std::array<COLORREF, 5> textColors{};
  };

  CCtrlButton() noexcept : CCtrlBase(ControlKind::kButton) {}

  void Load(const std::wstring& section, const std::wstring& iniPath) override;
  // Hands the painter its images, colours, text and font and lets it take the window;
  // false when there is no window.
  bool Attach(HWND w) override;
  // Gives the window back.
  bool Detach() override;
  bool IsVisual() const override { return true; }
  bool IsOwnerDrawn() const override { return ControlId() != -1; }

  const Keys& ButtonKeys() const noexcept { return keys_; }
  const CSkinButton& Painter() const noexcept { return painter_; }

 private:
  Keys keys_;
  CSkinButton painter_;
};

}  // namespace ludorax::installer
