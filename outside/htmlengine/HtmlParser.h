// HTML text to our element tree, through libxml2's forgiving HTML parser.
#pragma once

#include <string>
#include <string_view>

#include "outside/htmlengine/Element.h"

namespace htmlengine {

class HtmlParser {
 public:
  // A whole page (bytes as read from the file; a declared non-UTF-8 charset is
  // converted). Returns the <html> element; never null.
  static Ref<Element> ParseDocument(std::string_view bytes);
  // UTF-8 content for an element: the nodes are appended to `parent`.
  static void ParseFragmentInto(std::string_view utf8, Element& parent);
};

}  // namespace htmlengine
