// A progress bar drawn by the progress painter from three bar and three fill images.
#pragma once

#include <string>

#include "installer/CtrlBase.h"
#include "installer/SkinProgress.h"

namespace ludorax::installer {

class CCtrlProgress : public CCtrlBase {
 public:
  using Keys = CSkinProgress::Images;

  CCtrlProgress() noexcept : CCtrlBase(ControlKind::kProgress) {}

  void Load(const std::wstring& section, const std::wstring& iniPath) override;
  // Hands the painter its images, text, colour and font and lets it take the window;
  // whether it took it.
  bool Attach(HWND w) override;
  bool Detach() override;
  bool IsVisual() const override { return true; }

  const Keys& ProgressKeys() const noexcept { return keys_; }
  const CSkinProgress& Painter() const noexcept { return painter_; }

 private:
  Keys keys_;
  CSkinProgress painter_;
};

}  // namespace ludorax::installer
