// The painter of an edit box: the box draws itself; the painter gives it its text (the
// INI text, or a text file of the skin), its font, and colours when the skinned parent
// reflects the control-colour message to it.
#pragma once

#include <string>

#include "installer/InstallerConstants.h"
#include "installer/SkinPainter.h"
#include "shared/Holders.h"

namespace ludorax::installer {

class CSkinEditor : public CSkinPainter {
 public:
  ~CSkinEditor() override;

  void SetIniText(std::wstring text) { iniText_ = std::move(text); }
  void SetUseIniText(bool use) { useIniText_ = use; }
  void SetTextSize(int size) { textSize_ = size; }
  void SetTextColor(COLORREF color) { textColor_ = color; }
  void SetFont(UniqueFont font) { font_ = std::move(font); }
  // The text file's content becomes the text when it holds 1 to 102399 bytes (read in
  // the ANSI code page); otherwise the INI text stays.
  void LoadTextFile(const std::wstring& skinName);

  const std::wstring& Text() const noexcept { return text_.empty() ? iniText_ : text_; }

 protected:
  bool ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD messageMapId) override;
  void OnSubclassed() override;

 private:
  std::wstring iniText_;
  std::wstring text_;  // from the text file
  bool useIniText_ = false;
  int textSize_ = kDefaultTextSize;
  COLORREF textColor_ = kDefaultTextColor;
  UniqueFont font_;
  UniqueBrush disabledBrush_;  // made once, kept until the painter goes
};

}  // namespace ludorax::installer
