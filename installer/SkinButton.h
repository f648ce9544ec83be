// The painter of a push button: the button becomes owner-drawn and is drawn, when its
// skinned parent reflects WM_DRAWITEM to it, from one image and one text colour per
// state (normal, hot, pressed, disabled, focused). Hover is followed by a timer that
// runs only while the mouse is over the button.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "installer/ResImage.h"
#include "installer/SkinPainter.h"
#include "shared/Holders.h"

namespace ludorax::installer {

class CSkinButton : public CSkinPainter {
 public:
  enum State : int { kNormal = 0, kHot = 1, kPressed = 2, kDisabled = 3, kFocused = 4 };
  static constexpr int kStates = 5;

  CSkinButton();
  ~CSkinButton() override;

  void SetStateImage(int state, const std::wstring& skinName);
  void SetTextColors(const std::array<COLORREF, kStates>& colors) { textColors_ = colors; }
  void SetUseIniText(bool use) { useIniText_ = use; }
  void SetIniText(std::wstring text) { iniText_ = std::move(text); }
  void SetFont(UniqueFont font) { font_ = std::move(font); }
  void SetFocusStatus(bool show) { focusStatus_ = show; }

  int CurrentState() const noexcept { return state_; }
  bool Hot() const noexcept { return hot_; }

 protected:
  bool ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD messageMapId) override;
  void OnSubclassed() override;
  void OnRelease() override;
  void DrawItem(const DRAWITEMSTRUCT& item) override;

 private:
  void OnMouseMove(HWND window, LPARAM lParam);
  void OnHoverTimer(HWND window);

  int state_ = kNormal;
  std::array<std::unique_ptr<CResImage>, kStates> images_;
  std::array<COLORREF, kStates> textColors_;
  bool hot_ = false;
  bool hoverAllowed_ = true;
  UniqueFont font_;
  bool focusStatus_ = true;
  bool useIniText_ = false;
  std::wstring iniText_;
  bool applyingStyle_ = false;  // the painter's own change of style passes its rule
};

}  // namespace ludorax::installer
