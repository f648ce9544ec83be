// The painter of a check box: it paints the box itself, the checked or unchecked image
// as a square at the left and the text beside it, over the skinned page. The control
// keeps its check state and its clicks; whatever it draws on its own is painted over.
#pragma once

#include <memory>
#include <string>

#include "installer/InstallerConstants.h"
#include "installer/ResImage.h"
#include "installer/SkinPainter.h"
#include "shared/Holders.h"

namespace ludorax::installer {

class CSkinCheckBox : public CSkinPainter {
 public:
  CSkinCheckBox();
  ~CSkinCheckBox() override;

  void SetUseIniText(bool use) { useIniText_ = use; }
  void SetIniText(std::wstring text) { iniText_ = std::move(text); }
  void SetFont(UniqueFont font) { font_ = std::move(font); }
  void SetTextColor(COLORREF color) { textColor_ = color; }
  void SetImages(const std::wstring& unchecked, const std::wstring& checked);

  // Takes a window only while it has none: its owner gives the last one back first.
  bool Unsubclass() override { return true; }

 protected:
  bool ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD messageMapId) override;
  void Paint(HWND window) override;

 private:

  bool useIniText_ = false;
  std::wstring iniText_;
  UniqueFont font_;
  COLORREF textColor_ = kCheckBoxDefaultTextColor;
  std::unique_ptr<CResImage> unchecked_;
  std::unique_ptr<CResImage> checked_;
};

}  // namespace ludorax::installer
