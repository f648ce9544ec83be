#include "outside/htmlengine/ElementStyle.h"

#include "outside/htmlengine/LayoutConstants.h"

namespace htmlengine {

std::shared_ptr<const ElementStyle> ElementStyle::Of(Element& element) {
  std::shared_ptr<const ElementStyle> parent;
  if (Element* up = element.Parent()) parent = Of(*up);
  const auto& cached = element.StyleCache();
  if (cached && cached->version == element.StyleVersion() && cached->parent == parent) return cached;
  static const ComputedStyle kNone;
  auto style = std::make_shared<ElementStyle>();
  style->computed = StyleResolver::Compute(element, parent ? parent->computed : kNone);
  style->box = BoxStyle::FromComputed(style->computed, element.Tag(), parent ? parent->box.fontSize : kDefaultFontSize);
  style->version = element.StyleVersion();
  style->parent = parent;
  element.SetStyleCache(style);
  return style;
}

}  // namespace htmlengine
