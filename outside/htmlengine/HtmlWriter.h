// Our element tree back to HTML text (a script's innerHTML).
#pragma once

#include <string>

#include "outside/htmlengine/Element.h"

namespace htmlengine {

class HtmlWriter {
 public:
  static std::wstring InnerHtml(const Element& element);
  static std::wstring OuterHtml(const Element& element);
};

}  // namespace htmlengine
