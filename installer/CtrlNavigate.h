// The step bar: the installer's steps in a row with arrows between them, the current
// step (from NavigateStepMap) in its own font and colour. The page paints it.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "installer/CtrlBase.h"
#include "installer/InstallerConstants.h"
#include "installer/ResImage.h"
#include "shared/Holders.h"

namespace ludorax::installer {

class CCtrlNavigate : public CCtrlBase {
 public:
  struct Keys {
    int tabCount = 0;
    std::array<std::wstring, kMaxNavigateSteps> tabs;
    std::wstring arrow;
    std::wstring arrowSelected;
    COLORREF selectedColor = kDefaultTextColor;
    int selectedSize = kDefaultTextSize;
    int tabSpacing = kDefaultTabSpacing;
  };

  CCtrlNavigate() noexcept : CCtrlBase(ControlKind::kNavigate) {}
  ~CCtrlNavigate() override;

  void Load(const std::wstring& section, const std::wstring& iniPath) override;
  // Resets the bar's step to 0 and prepares fonts and arrows; true whether or not a
  // window of its id exists.
  bool Attach(HWND w) override;
  bool Detach() override;
  bool IsVisual() const override { return true; }
  bool IsParentPainted() const override { return true; }
  void Paint(Gdiplus::Graphics& graphics) override;
  void Reposition() override {}
  void Show(bool) override {}

  const Keys& NavigateKeys() const noexcept { return keys_; }
  // The step rectangles, valid after the first Paint.
  const RECT& StepRect(int step) const { return stepRects_.at(static_cast<std::size_t>(step)); }

 private:
  void LayOut(HDC dc);
  void DrawArrow(HDC dc, CResImage& image, int step) const;

  Keys keys_;
  UniqueFont normalFont_;
  UniqueFont selectedFont_;
  std::unique_ptr<CResImage> arrowImage_;
  std::unique_ptr<CResImage> arrowSelectedImage_;
  std::array<RECT, kMaxNavigateSteps> stepRects_{};
  bool layoutPending_ = true;
};

}  // namespace ludorax::installer
