// The toolbar under a capture's selection: save, cancel and done, drawn from the program's
// bitmaps, with the button under the mouse shown hovered.
#pragma once

#include <windows.h>

#include "shared/Holders.h"

namespace ludorax {

class CaptureToolbar {
 public:
  // Loads the bitmaps from the program's resources.
  CaptureToolbar();
  CaptureToolbar(const CaptureToolbar&) = delete;
  CaptureToolbar& operator=(const CaptureToolbar&) = delete;

  void PlaceFor(const RECT& selection, SIZE screen);
  void Show(bool shown) { shown_ = shown; }
  bool Shown() const { return shown_; }
  POINT Position() const { return position_; }

  // The button under the point (1 to 3), 0 when hidden or elsewhere.
  int HitTest(POINT point) const;
  bool Contains(POINT point) const;
  void UpdateHover(POINT point) { hovered_ = HitTest(point); }
  int Hovered() const { return hovered_; }

  // The background, then each button's normal or hovered half; nothing while hidden.
  void Draw(HDC target) const;

 private:
  UniqueBitmap background_;
  UniqueBitmap buttons_[3];  // save, cancel, done
  bool shown_ = false;
  POINT position_{};
  int hovered_ = 0;
};

}  // namespace ludorax
