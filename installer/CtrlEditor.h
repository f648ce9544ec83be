// An edit box drawn by the editor painter and filled from a text file of the skin.
#pragma once

#include <string>

#include "installer/CtrlBase.h"
#include "installer/SkinEditor.h"

namespace ludorax::installer {

class CCtrlEditor : public CCtrlBase {
 public:
  struct Keys {
    std::wstring textFile;
  };

  CCtrlEditor() noexcept : CCtrlBase(ControlKind::kEditor) {}

  void Load(const std::wstring& section, const std::wstring& iniPath) override;
  // Hands the painter its text, colour and font and lets it take the window; whether it took it.
  bool Attach(HWND w) override;
  bool Detach() override;
  bool IsVisual() const override { return true; }
  bool WantsCtlColor() const override { return ControlId() != -1; }

  const Keys& EditorKeys() const noexcept { return keys_; }
  const CSkinEditor& Painter() const noexcept { return painter_; }

 private:
  Keys keys_;
  CSkinEditor painter_;
};

}  // namespace ludorax::installer
