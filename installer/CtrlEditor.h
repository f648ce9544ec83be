// An edit box drawn by the editor painter and filled from a text file of the skin.
#pragma once

#include <string>

#include "installer/CtrlBase.h"

namespace ludorax::installer {

class CCtrlEditor : public CCtrlBase {
 public:
  struct Keys {
    std::wstring textFile;
  };

  CCtrlEditor() noexcept : CCtrlBase(ControlKind::kEditor) {}

  void Load(const std::wstring& section, const std::wstring& iniPath) override;
  bool IsVisual() const override { return true; }
  bool WantsCtlColor() const override { return ControlId() != -1; }

  const Keys& EditorKeys() const noexcept { return keys_; }

 private:
  Keys keys_;
};

}  // namespace ludorax::installer
