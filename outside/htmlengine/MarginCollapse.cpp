#include "outside/htmlengine/MarginCollapse.h"

#include <algorithm>

#include "outside/htmlengine/ElementStyle.h"
#include "outside/htmlengine/LayoutConstants.h"

namespace htmlengine {
namespace {

bool IsReplaced(const Element& element) {
  const std::string& tag = element.Tag();
  return tag == "img" || tag == "input" || tag == "select" || tag == "textarea";
}

bool HasVisibleText(const std::wstring& text) {
  return std::any_of(text.begin(), text.end(),
                     [](wchar_t c) { return c != L' ' && c != L'\t' && c != L'\n' && c != L'\r' && c != L'\f'; });
}

}  // namespace

void MarginChain::Add(int margin) {
  if (margin > 0) positive_ = std::max(positive_, margin);
  else negative_ = std::min(negative_, margin);
}

bool MarginCollapse::SharesWithContent(const Element& element, const BoxStyle& style) {
  return style.display == Display::Block && !style.clipsOverflow && style.floating == Float::None &&
         !style.IsOutOfFlow() && !IsReplaced(element);
}

bool MarginCollapse::SharesTop(const Element& element, const BoxStyle& style) {
  return SharesWithContent(element, style) && style.border.top == 0 && style.padding.top == 0;
}

bool MarginCollapse::SharesBottom(const Element& element, const BoxStyle& style) {
  return SharesWithContent(element, style) && style.border.bottom == 0 && style.padding.bottom == 0 &&
         style.height.IsAuto() && (style.minHeight.IsAuto() || style.minHeight.Resolve(0) == 0);
}

bool MarginCollapse::AddLeading(Element& block, const BoxStyle& style, int cbWidth, MarginChain& chain) {
  return AddLeading(block, style, cbWidth, chain, 0);
}

bool MarginCollapse::AddLeading(Element& block, const BoxStyle& style, int cbWidth, MarginChain& chain, int depth) {
  chain.Add(style.marginTop.Resolve(cbWidth));
  // Past the nesting layout draws, a block counts as content: the walk stays bounded.
  if (depth >= kMaxMarginNesting || !SharesTop(block, style)) return false;
  bool noContent = AddContentLeading(block, cbWidth, chain, depth + 1);
  bool empty = noContent && SharesBottom(block, style);
  if (empty) chain.Add(style.marginBottom.Resolve(cbWidth));
  return empty;
}

bool MarginCollapse::AddContentLeading(Element& parent, int cbWidth, MarginChain& chain, int depth) {
  for (const auto& node : parent.Nodes()) {
    if (node->IsText()) {
      if (HasVisibleText(node->OwnText())) return false;
      continue;
    }
    Element& child = *node;
    auto style = ElementStyle::Of(child);
    const BoxStyle& s = style->box;
    // What is out of the flow (or to its right side) leaves the margins meeting.
    if (s.display == Display::None || s.IsOutOfFlow() || s.floating == Float::Right) continue;
    if (child.Tag() == "br" || s.display == Display::InlineBlock || s.floating == Float::Left || IsReplaced(child))
      return false;
    if (s.IsBlockLevel()) {
      if (!AddLeading(child, s, cbWidth, chain, depth)) return false;
      continue;
    }
    // An inline element is as empty as what it holds.
    if (depth >= kMaxMarginNesting || !AddContentLeading(child, cbWidth, chain, depth + 1)) return false;
  }
  return true;
}

}  // namespace htmlengine
