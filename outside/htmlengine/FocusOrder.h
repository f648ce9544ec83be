// Which elements take the keyboard focus, and in what order Tab visits them:
// elements with a positive `tabindex` first (by that number, then in document
// order), then the rest in document order; a negative `tabindex` leaves an element
// out of the order (a click may still focus it). Disabled and undrawn elements are
// skipped.
#pragma once

#include <vector>

#include "outside/htmlengine/Element.h"
#include "outside/htmlengine/LayoutBox.h"

namespace htmlengine {

class FocusOrder {
 public:
  // Form controls, buttons, links and elements with a `tabindex`, unless disabled.
  static bool IsFocusable(const Element& element);
  // The element a click on `target` focuses: the nearest focusable one outward.
  static Element* FocusableFor(Element* target);
  // The Tab order over what `layout` shows.
  static std::vector<Element*> Sequence(const LayoutBox& layout);
  // The element after (or before) `current` in the order, wrapping round; null when
  // the order is empty. Without a current element: the first (or the last).
  static Element* Next(const LayoutBox& layout, const Element* current, bool backwards);
};

}  // namespace htmlengine
