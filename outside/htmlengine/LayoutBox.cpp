#include "outside/htmlengine/LayoutBox.h"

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

}  // namespace htmlengine
