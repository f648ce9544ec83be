// BasePopDialog: the base of every pop-up, a dialog with a PopupType that the pop-up
// manager owns. Closing hides it and ends its modal run; the destruction of its window
// hands the object back to the manager, which deletes it. So callers that run or show a
// pop-up keep its window handle and test that, never the object. UI thread only.
#pragma once

#include <windows.h>

#include "shell/PopupType.h"
#include "shell/SciterBaseDialog.h"

namespace ludorax {

class BasePopDialog : public SciterBaseDialog {
 public:
  // Every pop-up is a plain pop-up window (no tool-window style) unless its kind says else.
  explicit BasePopDialog(PopupType type, DWORD style = kDialogStyle, DWORD exStyle = 0)
      : SciterBaseDialog(style, exStyle), type_(type) {}

  // Ends the modal run and hides the window; it is then destroyed.
  int OnClose() override;
  // The manager removes the entry and deletes this object: nothing of it is used afterwards.
  void OnDestroy() override;

  // ShowWindow with the command; its result.
  virtual int ShowCmd(int command);
  virtual void Show(bool show);
  virtual bool IsFlagged() const { return flagged_; }
  PopupType GetPopupType() const { return type_; }

  // Created centred on the parent's window rectangle, or on the work area without a parent.
  int CreateCentered(int width, int height, const wchar_t* title, HWND parent);

 private:
  PopupType type_;
  bool flagged_ = false;  // nothing sets it yet
};

// The top-left corner that centres a width × height window on the rectangle.
POINT CenteredOn(const RECT& area, int width, int height);
// The primary monitor's work area.
RECT PrimaryWorkArea();
// Moves the window, keeping its size, so that its client area is centred on its parent's
// (or owner's) window rectangle, or on the work area when it has none.
void CenterInParent(HWND window);

}  // namespace ludorax
