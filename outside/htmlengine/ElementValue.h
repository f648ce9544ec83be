// The value of an element, as the program and scripts see it: an <input>'s edited
// value (distinct from its "value" attribute), a check box's checked state, a
// <select>'s chosen option, a <textarea>'s text; any other element gives its text.
#pragma once

#include "outside/htmlengine/Element.h"
#include "outside/htmlengine/SciterApi.h"

namespace htmlengine {

class ElementValue {
 public:
  static void Get(const Element& element, EngineValue& out);  // `out` initialised
  static void Set(Element& element, const EngineValue& value);
  // A <select>'s chosen option (the first when none is chosen), or null without options.
  static Element* SelectedOption(const Element& select);
};

}  // namespace htmlengine
