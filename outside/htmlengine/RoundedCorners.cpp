#include "outside/htmlengine/RoundedCorners.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace htmlengine {
namespace {

constexpr double kQuarterTurn = 1.5707963267948966;
// Points along each quarter arc: enough for a smooth edge at the sizes pages use.
constexpr int kArcSegments = 12;

}  // namespace

RoundedCorners::RoundedCorners(const BoxStyle& style, const RECT& borderBox) : outer_(borderBox) {
  const BoxEdges& b = style.border;
  inner_ = {borderBox.left + b.left, borderBox.top + b.top, borderBox.right - b.right, borderBox.bottom - b.bottom};
  int width = std::max(0L, borderBox.right - borderBox.left), height = std::max(0L, borderBox.bottom - borderBox.top);
  for (int corner = 0; corner < 4; ++corner)
    outerRadii_[corner] = {std::max(0, style.radius[corner].Resolve(width)), std::max(0, style.radius[corner].Resolve(height))};
  // Two corners on one side may not take more than the side's length.
  double scale = 1;
  auto fit = [&](long long length, long long a, long long b) {
    if (a + b > length) scale = std::min(scale, static_cast<double>(length) / static_cast<double>(a + b));
  };
  fit(width, outerRadii_[0].cx, outerRadii_[1].cx);
  fit(width, outerRadii_[3].cx, outerRadii_[2].cx);
  fit(height, outerRadii_[0].cy, outerRadii_[3].cy);
  fit(height, outerRadii_[1].cy, outerRadii_[2].cy);
  for (auto& r : outerRadii_) r = {static_cast<LONG>(r.cx * scale), static_cast<LONG>(r.cy * scale)};
  // The padding edge's corners: less the widths of the borders beside them.
  const int sideX[4] = {b.left, b.right, b.right, b.left}, sideY[4] = {b.top, b.top, b.bottom, b.bottom};
  for (int corner = 0; corner < 4; ++corner)
    innerRadii_[corner] = {std::max(0L, outerRadii_[corner].cx - sideX[corner]), std::max(0L, outerRadii_[corner].cy - sideY[corner])};
}

bool RoundedCorners::Any() const {
  return std::any_of(std::begin(outerRadii_), std::end(outerRadii_), [](const SIZE& r) { return r.cx > 0 && r.cy > 0; });
}

ludorax::UniqueRegion RoundedCorners::Outer() const { return Shape(outer_, outerRadii_); }
ludorax::UniqueRegion RoundedCorners::Inner() const { return Shape(inner_, innerRadii_); }

ludorax::UniqueRegion RoundedCorners::Shape(const RECT& rect, const SIZE (&radii)[4]) {
  if (rect.right <= rect.left || rect.bottom <= rect.top) return ludorax::UniqueRegion(::CreateRectRgn(0, 0, 0, 0));
  // Each corner's arc, from the side before it to the side after it, clockwise.
  const POINT centres[4] = {{rect.left + radii[0].cx, rect.top + radii[0].cy},
                            {rect.right - radii[1].cx, rect.top + radii[1].cy},
                            {rect.right - radii[2].cx, rect.bottom - radii[2].cy},
                            {rect.left + radii[3].cx, rect.bottom - radii[3].cy}};
  std::vector<POINT> points;
  points.reserve(4 * (kArcSegments + 1));
  for (int corner = 0; corner < 4; ++corner) {
    double start = kQuarterTurn * (corner + 2);  // top-left starts pointing left
    for (int i = 0; i <= kArcSegments; ++i) {
      double angle = start + kQuarterTurn * i / kArcSegments;
      points.push_back({centres[corner].x + static_cast<LONG>(std::lround(radii[corner].cx * std::cos(angle))),
                        centres[corner].y + static_cast<LONG>(std::lround(radii[corner].cy * std::sin(angle)))});
    }
  }
  return ludorax::UniqueRegion(::CreatePolygonRgn(points.data(), static_cast<int>(points.size()), WINDING));
}

ludorax::UniqueRegion RoundedCorners::Side(int side) const {
  ludorax::UniqueRegion ring = Outer();
  ludorax::UniqueRegion inner = Inner();
  ::CombineRgn(ring.Get(), ring.Get(), inner.Get(), RGN_DIFF);
  POINT centre{(outer_.left + outer_.right) / 2, (outer_.top + outer_.bottom) / 2};
  const POINT corners[4] = {{outer_.left, outer_.top}, {outer_.right, outer_.top}, {outer_.right, outer_.bottom},
                            {outer_.left, outer_.bottom}};
  POINT wedge[3] = {corners[side], corners[(side + 1) % 4], centre};
  ludorax::UniqueRegion cut(::CreatePolygonRgn(wedge, 3, WINDING));
  ::CombineRgn(ring.Get(), ring.Get(), cut.Get(), RGN_AND);
  return ring;
}

}  // namespace htmlengine
