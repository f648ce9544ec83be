// A static drawn by the text painter: its text, an image, or a 0-100 value.
#pragma once

#include <string>

#include "installer/CtrlBase.h"
#include "installer/SkinText.h"

namespace ludorax::installer {

class CCtrlText : public CCtrlBase {
 public:
  struct Keys {
    std::wstring image;
    bool progress = false;
  };

  CCtrlText() noexcept : CCtrlBase(ControlKind::kText) {}

  void Load(const std::wstring& section, const std::wstring& iniPath) override;
  // Hands the painter its settings and lets it take the window; whether it took it.
  bool Attach(HWND w) override;
  bool Detach() override;
  bool IsVisual() const override { return true; }
  bool IsOwnerDrawn() const override { return ControlId() != -1; }

  const Keys& TextKeys() const noexcept { return keys_; }
  const CSkinText& Painter() const noexcept { return painter_; }

 private:
  Keys keys_;
  CSkinText painter_;
};

}  // namespace ludorax::installer
