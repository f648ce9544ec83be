// The painter of a progress bar: a framed bar of left, middle and right images, the
// filled part from the fill images, and a percentage text. The bar never moves back:
// a position below the highest one any bar of the process reached is swallowed.
#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "installer/InstallerConstants.h"
#include "installer/ResImage.h"
#include "installer/SkinPainter.h"
#include "shared/Holders.h"

namespace ludorax::installer {

class CSkinProgress : public CSkinPainter {
 public:
  struct Images {
    std::wstring barLeft, barMiddle, barRight;
    std::wstring fillLeft, fillMiddle, fillRight;
  };

  ~CSkinProgress() override;

  void SetImages(const Images& skinNames);
  void SetIniText(std::wstring text) { iniText_ = std::move(text); }
  void SetTextSize(int size) { textSize_ = size; }
  void SetTextColor(COLORREF color) { textColor_ = color; }
  void SetFont(UniqueFont font) { font_ = std::move(font); }

  // The highest position any bar of the process was set to; -1 before the first.
  static int ProcessMaximum() { return processMaximum_.load(); }
  // Tests start from a process that set no bar yet.
  static void ResetProcessMaximumForTests() { processMaximum_.store(-1); }

 protected:
  bool ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD messageMapId) override;
  void OnSubclassed() override;
  void OnBackgroundCaptured(HDC background, SIZE size) override;
  void Paint(HWND window) override;

 private:

  std::unique_ptr<CResImage> barLeft_, barMiddle_, barRight_;
  std::unique_ptr<CResImage> fillLeft_, fillMiddle_, fillRight_;
  std::wstring iniText_;
  int textSize_ = kDefaultTextSize;
  COLORREF textColor_ = kDefaultTextColor;
  UniqueFont font_;

  static std::atomic<int> processMaximum_;
};

}  // namespace ludorax::installer
