// Where the parts of a scrolling box are: its scroll range, its bars' tracks and
// thumbs, and the offset a thumb position stands for. Layout, drawing and the
// mouse all measure a box's bars here, so that they agree.
#pragma once

#include <windows.h>

#include "outside/htmlengine/LayoutBox.h"

namespace htmlengine {

enum class ScrollAxis { X, Y };

class ScrollGeometry {
 public:
  // The size of what a box holds, from its padding box's top-left corner with the
  // padding included, as it lies before any scrolling.
  static SIZE ContentSize(const LayoutBox& box);
  // How far the content can scroll along an axis (0 when it fits).
  static int MaxOffset(const LayoutBox& box, ScrollAxis axis);
  static bool HasBar(const LayoutBox& box, ScrollAxis axis);
  // The bar's whole strip, and the thumb that shows the visible part in it.
  static RECT Track(const LayoutBox& box, ScrollAxis axis);
  static RECT Thumb(const LayoutBox& box, ScrollAxis axis);
  // The offset at which the thumb would start at `thumbStart` (a client coordinate
  // along the axis), within the scroll range.
  static int OffsetForThumb(const LayoutBox& box, ScrollAxis axis, int thumbStart);
  // The client area's extent along an axis: the step of Page Up and Page Down.
  static int ClientLength(const LayoutBox& box, ScrollAxis axis);
};

}  // namespace htmlengine
