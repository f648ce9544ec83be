// The cascade: the computed properties of one element from the document's style
// sheets, its `style` attribute and its run-time styles, by importance, specificity
// and order, with the text properties inherited from the parent.
#pragma once

#include <map>
#include <string>

#include "outside/htmlengine/Document.h"

namespace htmlengine {

using ComputedStyle = std::map<std::string, std::wstring>;

class StyleResolver {
 public:
  static ComputedStyle Compute(const Element& element);
  // The same, with the parent's computed style already at hand.
  static ComputedStyle Compute(const Element& element, const ComputedStyle& parentStyle);
  // The value an element's own inline style gives a property: run-time first, then
  // its `style` attribute; empty when neither sets it.
  static std::wstring InlineValue(const Element& element, std::string_view property);
};

}  // namespace htmlengine
