// The cached style of one element: its computed properties and their used values,
// with what it was computed from, so that it is computed again only when the
// element or an ancestor changed.
#pragma once

#include <memory>

#include "outside/htmlengine/BoxStyle.h"
#include "outside/htmlengine/Element.h"

namespace htmlengine {

struct ElementStyle {
  ComputedStyle computed;
  BoxStyle box;
  uint32_t version = 0;                         // the element's style version it was computed at
  std::shared_ptr<const ElementStyle> parent;   // the parent's style it inherited from

  // The element's current style, from the cache when nothing it depends on changed.
  static std::shared_ptr<const ElementStyle> Of(Element& element);
};

}  // namespace htmlengine
