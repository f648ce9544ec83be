#include "outside/htmlengine/LayoutBox.h"

#include <algorithm>

namespace htmlengine {

RECT LayoutBox::PaddingRect() const {
  const BoxEdges& b = Box().border;
  return {rect.left + b.left, rect.top + b.top, rect.right - b.right, rect.bottom - b.bottom};
}

RECT LayoutBox::ContentRect() const {
  RECT r = PaddingRect();
  const BoxEdges& p = Box().padding;
  return {r.left + p.left, r.top + p.top, r.right - p.right, r.bottom - p.bottom};
}

void LayoutBox::Shift(int dx, int dy) {
  if (!dx && !dy) return;
  ::OffsetRect(&rect, dx, dy);
  for (auto& run : runs) {
    ::OffsetRect(&run.rect, dx, dy);
    run.baseline += dy;
  }
  for (auto& child : children) child->Shift(dx, dy);
}

const LayoutBox* LayoutBox::Find(const Element* target) const {
  if (element.Get() == target) return this;
  for (const auto& child : children)
    if (const LayoutBox* found = child->Find(target)) return found;
  return nullptr;
}

std::vector<const LayoutBox*> LayoutBox::PaintOrder() const {
  std::vector<const LayoutBox*> order;
  order.reserve(children.size());
  for (const auto& child : children)
    if (!child->IsPositioned()) order.push_back(child.get());
  size_t flowCount = order.size();
  for (const auto& child : children)
    if (child->IsPositioned()) order.push_back(child.get());
  std::stable_sort(order.begin() + static_cast<std::ptrdiff_t>(flowCount), order.end(),
                   [](const LayoutBox* a, const LayoutBox* b) { return a->Box().zIndex < b->Box().zIndex; });
  return order;
}

Element* LayoutBox::HitTest(POINT point) const {
  if (!style) return nullptr;  // an out-of-flow slot never placed
  bool inside = ::PtInRect(&rect, point) != FALSE;
  if (Box().clipsOverflow) {
    RECT clip = PaddingRect();
    if (!::PtInRect(&clip, point)) return inside ? element.Get() : nullptr;
  }
  std::vector<const LayoutBox*> order = PaintOrder();
  for (auto it = order.rbegin(); it != order.rend(); ++it)
    if (Element* hit = (*it)->HitTest(point)) return hit;
  for (const auto& run : runs)
    if (::PtInRect(&run.rect, point)) return run.owner;
  return inside ? element.Get() : nullptr;
}

}  // namespace htmlengine
