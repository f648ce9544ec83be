// A static drawn by the text painter: its text, an image, or a 0-100 value.
#pragma once

#include <string>

#include "installer/CtrlBase.h"

namespace ludorax::installer {

class CCtrlText : public CCtrlBase {
 public:
  struct Keys {
    std::wstring image;
    bool progress = false;
  };

  CCtrlText() noexcept : CCtrlBase(ControlKind::kText) {}

  void Load(const std::wstring& section, const std::wstring& iniPath) override;
  bool IsVisual() const override { return true; }
  bool IsOwnerDrawn() const override { return ControlId() != -1; }

  const Keys& TextKeys() const noexcept { return keys_; }

 private:
  Keys keys_;
};

}  // namespace ludorax::installer
