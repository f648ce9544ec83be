// A progress bar drawn by the progress painter from three bar and three fill images.
#pragma once

#include <string>

#include "installer/CtrlBase.h"

namespace ludorax::installer {

class CCtrlProgress : public CCtrlBase {
 public:
  struct Keys {
    std::wstring barLeft, barMiddle, barRight;
    std::wstring fillLeft, fillMiddle, fillRight;
  };

  CCtrlProgress() noexcept : CCtrlBase(ControlKind::kProgress) {}

  void Load(const std::wstring& section, const std::wstring& iniPath) override;
  bool IsVisual() const override { return true; }

  const Keys& ProgressKeys() const noexcept { return keys_; }

 private:
  Keys keys_;
};

}  // namespace ludorax::installer
