// What the control painters share: they subclass one control window of an installer
// page, keep a copy of what the parent paints beneath the control (captured once per
// size, so transparent parts of the skin art show the skinned page), compose each
// picture off screen over that copy, and give the window back with the styles they
// changed.
#pragma once

#include <windows.h>

#include <functional>

#include "installer/SubClassWndBase.h"
#include "shared/Holders.h"

namespace ludorax::installer {

class CSkinPainter : public CSubClassWndBase {
 public:
  ~CSkinPainter() override;

  // Gives the window back: its former procedure, then the styles this painter changed.
  void Release();
  // Lets go of the window before taking another.
  bool Unsubclass() override;

 protected:
  // Sets the window's style (or extended style) to value and remembers the bits of
  // mask as they were, for Release.
  void ChangeStyle(LONG_PTR value, LONG_PTR mask);
  void ChangeExStyle(LONG_PTR value, LONG_PTR mask);

  // What the parent paints beneath the window, of the window's client size; null when
  // it cannot be had. Captured on first use and again when the size changed.
  HDC Background();
  void FreeBackground();
  SIZE ClientSize() const;

  // Starts a picture from the background, lets draw add to it and copies it to target
  // at the client's origin.
  void Compose(HDC target, const std::function<void(HDC picture)>& draw);

  // The messages of a painter drawn when the parent reflects WM_DRAWITEM to it: the
  // background captured at the first erase, the item drawn when it is this window.
  bool OnOwnerDrawMessage(HWND window, UINT message, LPARAM lParam, LRESULT& result);
  virtual void DrawItem(const DRAWITEMSTRUCT& /*item*/) {}
  // The messages of a painter that paints the window itself: no erasing, WM_PAINT drawn.
  bool OnSelfPaintMessage(HWND window, UINT message, LRESULT& result);
  virtual void Paint(HWND /*window*/) {}

  // What a painter undoes before the window is given back (timers).
  virtual void OnRelease() {}
  // Lets a painter add what stays the same beneath every picture to a fresh background.
  virtual void OnBackgroundCaptured(HDC /*background*/, SIZE /*size*/) {}

 private:
  struct SavedStyle {
    bool saved = false;
    LONG_PTR bits = 0;
    LONG_PTR mask = 0;
  };
  void Change(int index, SavedStyle& saved, LONG_PTR value, LONG_PTR mask);
  static void Restore(HWND window, int index, SavedStyle& saved);

  UniqueMemoryDc cacheDc_;
  UniqueBitmap cacheBitmap_;
  HGDIOBJ cacheFormerBitmap_ = nullptr;
  SIZE cacheSize_{};
  SavedStyle style_;
  SavedStyle exStyle_;
};

}  // namespace ludorax::installer
