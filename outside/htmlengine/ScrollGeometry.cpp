#include "outside/htmlengine/ScrollGeometry.h"

#include <algorithm>

#include "outside/htmlengine/LayoutConstants.h"

namespace htmlengine {
namespace {

void Extend(RECT& extent, const RECT& r) {
  if (r.right <= r.left && r.bottom <= r.top) return;
  extent.right = std::max(extent.right, r.right);
  extent.bottom = std::max(extent.bottom, r.bottom);
}

// What a box and the content it lets show outside itself reach, to the right and down.
void AddExtent(const LayoutBox& box, RECT& extent) {
  if (!box.style) return;
  Extend(extent, box.rect);
  if (box.Box().clipsOverflow) return;
  for (const auto& run : box.runs) Extend(extent, run.rect);
  for (const auto& child : box.children) AddExtent(*child, extent);
}

int AxisLength(const RECT& r, ScrollAxis axis) { return axis == ScrollAxis::Y ? r.bottom - r.top : r.right - r.left; }

}  // namespace

SIZE ScrollGeometry::ContentSize(const LayoutBox& box) {
  RECT padding = box.PaddingRect();
  RECT extent{padding.left, padding.top, padding.left, padding.top};
  for (const auto& run : box.runs) Extend(extent, run.rect);
  for (const auto& child : box.children) AddExtent(*child, extent);
  const BoxEdges& p = box.Box().padding;
  return {extent.right - padding.left + p.right, extent.bottom - padding.top + p.bottom};
}

int ScrollGeometry::ClientLength(const LayoutBox& box, ScrollAxis axis) { return AxisLength(box.ClientRect(), axis); }

int ScrollGeometry::MaxOffset(const LayoutBox& box, ScrollAxis axis) {
  int content = axis == ScrollAxis::Y ? box.scroll.content.cy : box.scroll.content.cx;
  return std::max(0, content - ClientLength(box, axis));
}

bool ScrollGeometry::HasBar(const LayoutBox& box, ScrollAxis axis) {
  return (axis == ScrollAxis::Y ? box.scroll.barWidth : box.scroll.barHeight) > 0;
}

RECT ScrollGeometry::Track(const LayoutBox& box, ScrollAxis axis) {
  if (!HasBar(box, axis)) return {};
  RECT padding = box.PaddingRect(), client = box.ClientRect();
  if (axis == ScrollAxis::Y) return {client.right, padding.top, padding.right, client.bottom};
  return {padding.left, client.bottom, client.right, padding.bottom};
}

RECT ScrollGeometry::Thumb(const LayoutBox& box, ScrollAxis axis) {
  RECT track = Track(box, axis);
  int trackLength = AxisLength(track, axis);
  int range = MaxOffset(box, axis);
  if (trackLength <= 0 || range <= 0) return {};  // nothing to scroll: no thumb
  int client = ClientLength(box, axis);
  int thumb = static_cast<int>(static_cast<long long>(trackLength) * client / (client + range));
  thumb = std::min(trackLength, std::max(thumb, kScrollThumbMinimum));
  int offset = axis == ScrollAxis::Y ? box.scroll.offset.y : box.scroll.offset.x;
  int start = static_cast<int>(static_cast<long long>(trackLength - thumb) * offset / range);
  if (axis == ScrollAxis::Y) return {track.left, track.top + start, track.right, track.top + start + thumb};
  return {track.left + start, track.top, track.left + start + thumb, track.bottom};
}

int ScrollGeometry::OffsetForThumb(const LayoutBox& box, ScrollAxis axis, int thumbStart) {
  RECT track = Track(box, axis), thumb = Thumb(box, axis);
  int free = AxisLength(track, axis) - AxisLength(thumb, axis);
  int range = MaxOffset(box, axis);
  if (free <= 0 || range <= 0) return 0;
  int moved = thumbStart - (axis == ScrollAxis::Y ? track.top : track.left);
  moved = std::clamp(moved, 0, free);
  return static_cast<int>((static_cast<long long>(moved) * range + free / 2) / free);
}

}  // namespace htmlengine
