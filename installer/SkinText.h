// The painter of a static: owner-drawn, drawn when its skinned parent reflects
// WM_DRAWITEM to it, as an image with a text over it; the text may show a 0-100 value
// that WM_SKINTEXT_SETVALUE sets.
#pragma once

#include <memory>
#include <string>

#include "installer/InstallerConstants.h"
#include "installer/ResImage.h"
#include "installer/SkinPainter.h"
#include "shared/Holders.h"

namespace ludorax::installer {

class CSkinText : public CSkinPainter {
 public:
  ~CSkinText() override;

  void SetProgress(bool progress) { progress_ = progress; }
  void SetIniText(std::wstring text) { iniText_ = std::move(text); }
  void SetUseIniText(bool use) { useIniText_ = use; }
  void SetTextSize(int size) { textSize_ = size; }
  void SetTextColor(COLORREF color) { textColor_ = color; }
  void SetFont(UniqueFont font) { font_ = std::move(font); }
  // An empty name means no image.
  void SetImage(const std::wstring& skinName);

  int Value() const noexcept { return value_; }
  // What the static shows as its text now.
  std::wstring Text() const;

 protected:
  bool ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD messageMapId) override;
  void OnSubclassed() override;
  void DrawItem(const DRAWITEMSTRUCT& item) override;

 private:

  bool progress_ = false;
  std::wstring iniText_;
  bool useIniText_ = false;
  int textSize_ = kSkinTextDefaultSize;
  COLORREF textColor_ = kSkinTextDefaultColor;
  UniqueFont font_;
  std::unique_ptr<CResImage> image_;
  int value_ = 0;
};

}  // namespace ludorax::installer
