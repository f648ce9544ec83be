#include "outside/htmlengine/ElementStyle.h"

#include <vector>

#include "outside/htmlengine/LayoutConstants.h"

namespace htmlengine {

std::shared_ptr<const ElementStyle> ElementStyle::Of(Element& element) {
  // From the top ancestor down, each style from its parent's (cached where still good).
  std::vector<Element*> chain;
  for (Element* at = &element; at; at = at->Parent()) chain.push_back(at);
  static const ComputedStyle kNone;
  std::shared_ptr<const ElementStyle> parent;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    Element& at = **it;
    const auto& cached = at.StyleCache();
    if (cached && cached->version == at.StyleVersion() && cached->parent == parent) {
      parent = cached;
      continue;
    }
    auto style = std::make_shared<ElementStyle>();
    style->computed = StyleResolver::Compute(at, parent ? parent->computed : kNone);
    style->box = BoxStyle::FromComputed(style->computed, at.Tag(), parent ? parent->box.fontSize : kDefaultFontSize);
    style->version = at.StyleVersion();
    style->parent = parent;
    at.SetStyleCache(style);
    parent = std::move(style);
  }
  return parent;
}

}  // namespace htmlengine
