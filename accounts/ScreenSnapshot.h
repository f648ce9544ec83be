// The whole virtual screen as it was when a capture began, and the same picture dimmed,
// which every redraw of the overlay starts from: it is made once, not per frame.
#pragma once

#include <windows.h>

#include "shared/Holders.h"

namespace ludorax {

class ScreenSnapshot {
 public:
  ScreenSnapshot() = default;
  ScreenSnapshot(const ScreenSnapshot&) = delete;
  ScreenSnapshot& operator=(const ScreenSnapshot&) = delete;

  // Reads the virtual screen's place and size and copies the desktop's image, layered
  // windows included; then dims a copy (blended over black). False when it cannot.
  bool Take(BYTE dimAlpha);

  POINT Origin() const { return origin_; }  // screen coordinates of the virtual screen
  SIZE Size() const { return size_; }
  HDC Dc() const { return dc_.Get(); }
  HDC DimmedDc() const { return dimmedDc_.Get(); }

  // A bitmap of the area's size, in the snapshot's format, holding the area's pixels.
  UniqueBitmap CopyArea(const RECT& area) const;

 private:
  POINT origin_{};
  SIZE size_{};
  // Bitmaps outlive the DCs they are selected into.
  UniqueBitmap bitmap_;
  UniqueBitmap dimmedBitmap_;
  UniqueMemoryDc dc_;
  UniqueMemoryDc dimmedDc_;
};

}  // namespace ludorax
