// The rounded corners of a box (`border-radius`) as GDI regions: the outer border
// edge, the padding edge inside the borders, and the part of the border ring each
// side paints. Coordinates are a DC's logical ones (as FillRgn takes them).
#pragma once

#include <windows.h>

#include "outside/htmlengine/BoxStyle.h"
#include "shared/Holders.h"

namespace htmlengine {

class RoundedCorners {
 public:
  // The radii of a border box, scaled down together where two corners would
  // overlap on one side (as CSS does).
  RoundedCorners(const BoxStyle& style, const RECT& borderBox);

  bool Any() const;
  // The border box with its corners cut round.
  ludorax::UniqueRegion Outer() const;
  // The padding box, whose corners curve by the radii less the border widths.
  ludorax::UniqueRegion Inner() const;
  // The border ring's share of one side (0 top, 1 right, 2 bottom, 3 left): the
  // ring cut along lines from the corners to the box's centre.
  ludorax::UniqueRegion Side(int side) const;

 private:
  static ludorax::UniqueRegion Shape(const RECT& rect, const SIZE (&radii)[4]);

  RECT outer_;
  RECT inner_;
  SIZE outerRadii_[4]{};  // top-left, top-right, bottom-right, bottom-left
  SIZE innerRadii_[4]{};
};

}  // namespace htmlengine
