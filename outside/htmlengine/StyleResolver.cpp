#include "outside/htmlengine/StyleResolver.h"

#include <algorithm>
#include <tuple>
#include <vector>

namespace htmlengine {
namespace {

struct Candidate {
  bool important;
  uint32_t specificity;
  size_t order;
  const CssDeclaration* declaration;
};

// Above any selector's specificity: the element's own declarations win over rules.
constexpr uint32_t kStyleAttributeSpecificity = 1u << 30;
constexpr uint32_t kRuntimeSpecificity = (1u << 30) + 1;

}  // namespace

ComputedStyle StyleResolver::Compute(const Element& element) {
  std::vector<const Element*> chain;
  for (const Element* at = &element; at; at = at->Parent()) chain.push_back(at);
  ComputedStyle style;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) style = Compute(**it, style);
  return style;
}

ComputedStyle StyleResolver::Compute(const Element& element, const ComputedStyle& parentStyle) {
  std::vector<Candidate> candidates;
  size_t order = 0;
  if (const Document* document = element.OwnerDocument()) {
    for (const auto& sheet : document->StyleSheets())
      for (const auto& rule : sheet.Rules()) {
        std::optional<Selector::Specificity> specificity = rule.selector.MatchSpecificity(element);
        for (const auto& declaration : rule.declarations) {
          if (specificity) candidates.push_back({declaration.important, *specificity, order, &declaration});
          ++order;
        }
      }
  }
  std::vector<CssDeclaration> own;
  if (const std::wstring* style = element.Attribute("style")) own = CssProperties::ParseBlock(*style);
  // Run-time styles (set by the program or a script) come last, expanded like the others.
  size_t runtimeFrom = own.size();
  for (const auto& [property, value] : element.RuntimeStyles()) CssProperties::Expand(property, value, false, own);
  for (size_t i = 0; i < own.size(); ++i)
    candidates.push_back({own[i].important, i < runtimeFrom ? kStyleAttributeSpecificity : kRuntimeSpecificity, order++, &own[i]});

  std::stable_sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
    return std::tie(a.important, a.specificity, a.order) < std::tie(b.important, b.specificity, b.order);
  });
  ComputedStyle style;
  for (const auto& c : candidates) style[c.declaration->property] = c.declaration->value;
  for (auto& [property, value] : style) {
    if (value == L"inherit") {
      auto it = parentStyle.find(property);
      value = it != parentStyle.end() ? it->second : std::wstring();
    }
  }
  for (const auto& [property, value] : parentStyle)
    if (CssProperties::IsInherited(property) && !style.count(property)) style[property] = value;
  return style;
}

std::wstring StyleResolver::InlineValue(const Element& element, std::string_view property) {
  if (const std::wstring* value = element.RuntimeStyle(property)) return *value;
  if (const std::wstring* style = element.Attribute("style")) {
    std::wstring found;
    for (const auto& declaration : CssProperties::ParseBlock(*style))
      if (declaration.property == property) found = declaration.value;
    return found;
  }
  return {};
}

}  // namespace htmlengine
