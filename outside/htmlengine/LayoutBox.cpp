#include "outside/htmlengine/LayoutBox.h"

#include <algorithm>

namespace htmlengine {

RECT InlineDecoration::PaddingRect() const {
  const BoxEdges& b = Box().border;
  return {rect.left + (first ? b.left : 0), rect.top + b.top, rect.right - (last ? b.right : 0), rect.bottom - b.bottom};
}

RECT LayoutBox::PaddingRect() const {
  const BoxEdges& b = Box().border;
  return {rect.left + b.left, rect.top + b.top, rect.right - b.right, rect.bottom - b.bottom};
}

RECT LayoutBox::ClientRect() const {
  RECT r = PaddingRect();
  r.right = std::max(r.left, r.right - scroll.barWidth);
  r.bottom = std::max(r.top, r.bottom - scroll.barHeight);
  return r;
}

RECT LayoutBox::ContentRect() const {
  RECT r = ClientRect();
  const BoxEdges& p = Box().padding;
  return {r.left + p.left, r.top + p.top, r.right - p.right, r.bottom - p.bottom};
}

void LayoutBox::Shift(int dx, int dy) {
  if (!dx && !dy) return;
  ::OffsetRect(&rect, dx, dy);
  ShiftContent(dx, dy);
}

void LayoutBox::ShiftContent(int dx, int dy) {
  if (!dx && !dy) return;
  for (auto& run : runs) {
    ::OffsetRect(&run.rect, dx, dy);
    run.baseline += dy;
  }
  for (auto& decoration : decorations) ::OffsetRect(&decoration.rect, dx, dy);
  for (auto& child : children) child->Shift(dx, dy);
}

const LayoutBox* LayoutBox::Find(const Element* target) const {
  if (element.Get() == target) return this;
  for (const auto& child : children)
    if (const LayoutBox* found = child->Find(target)) return found;
  return nullptr;
}

LayoutBox* LayoutBox::Find(const Element* target) {
  return const_cast<LayoutBox*>(static_cast<const LayoutBox*>(this)->Find(target));
}

void LayoutBox::ScrollersAt(POINT point, std::vector<LayoutBox*>& out) {
  if (!style) return;
  bool inside = ::PtInRect(&rect, point) != FALSE;
  if (Box().clipsOverflow) {
    if (!inside) return;
    if (Scrolls()) out.push_back(this);
    RECT clip = ClientRect();
    if (!::PtInRect(&clip, point)) return;
  }
  // Only the topmost child at the point (as painted) is followed.
  std::vector<const LayoutBox*> order = PaintOrder();
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    auto* child = const_cast<LayoutBox*>(*it);
    size_t before = out.size();
    child->ScrollersAt(point, out);
    if (out.size() != before || child->HitTest(point)) return;
  }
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
    // Content scrolled or clipped out of view takes no clicks; the bars belong to the box.
    RECT clip = ClientRect();
    if (!::PtInRect(&clip, point)) return inside ? element.Get() : nullptr;
  }
  std::vector<const LayoutBox*> order = PaintOrder();
  for (auto it = order.rbegin(); it != order.rend(); ++it)
    if (Element* hit = (*it)->HitTest(point)) return hit;
  for (const auto& run : runs)
    if (::PtInRect(&run.rect, point)) return run.owner;
  // An inline element's padding and border take clicks too (the innermost first).
  for (auto it = decorations.rbegin(); it != decorations.rend(); ++it)
    if (::PtInRect(&it->rect, point)) return it->owner;
  return inside ? element.Get() : nullptr;
}

}  // namespace htmlengine
