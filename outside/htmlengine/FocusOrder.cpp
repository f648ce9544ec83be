#include "outside/htmlengine/FocusOrder.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <unordered_set>

#include "outside/htmlengine/FormControls.h"
#include "outside/htmlengine/TextConvert.h"

namespace htmlengine {
namespace {

// The element's `tabindex`, or nothing when it has none (or none that is a number).
bool TabIndex(const Element& element, int& index) {
  const std::wstring* text = element.Attribute("tabindex");
  if (!text) return false;
  std::wstring_view trimmed = Trim(*text);
  if (trimmed.empty()) return false;
  wchar_t* end = nullptr;
  std::wstring copy(trimmed);
  long value = std::wcstol(copy.c_str(), &end, 10);
  if (end == copy.c_str() || *end) return false;
  index = static_cast<int>(std::clamp<long>(value, INT_MIN, INT_MAX));
  return true;
}

bool IsNaturallyFocusable(const Element& element) {
  const std::string& tag = element.Tag();
  if (tag == "input") {
    const std::wstring* type = element.Attribute("type");
    return !type || AsciiLower(*type) != L"hidden";
  }
  if (tag == "a") return element.Attribute("href") != nullptr;
  return tag == "select" || tag == "textarea" || tag == "button";
}

// The elements that show: those with a box, and the inline ones whose text a box draws.
std::unordered_set<const Element*> Shown(const LayoutBox& layout) {
  std::unordered_set<const Element*> shown;
  std::vector<const LayoutBox*> stack{&layout};
  while (!stack.empty()) {
    const LayoutBox* box = stack.back();
    stack.pop_back();
    if (box->style && !box->Box().hidden) {
      shown.insert(box->element.Get());
      for (const TextRun& run : box->runs)
        for (const Element* at = run.owner; at && at != box->element.Get(); at = at->Parent())
          if (!shown.insert(at).second) break;
    }
    for (const auto& child : box->children) stack.push_back(child.get());
  }
  return shown;
}

}  // namespace

bool FocusOrder::IsFocusable(const Element& element) {
  if (element.IsText() || FormControls::IsDisabled(element)) return false;
  int index = 0;
  return IsNaturallyFocusable(element) || TabIndex(element, index);
}

Element* FocusOrder::FocusableFor(Element* target) {
  for (Element* at = target; at; at = at->Parent())
    if (IsFocusable(*at)) return at;
  return nullptr;
}

std::vector<Element*> FocusOrder::Sequence(const LayoutBox& layout) {
  Element& root = *layout.element;
  std::unordered_set<const Element*> shown = Shown(layout);
  struct Entry {
    int index;
    Element* element;
  };
  std::vector<Entry> entries;
  auto consider = [&](Element& element) {
    if (!shown.count(&element) || !IsFocusable(element)) return;
    int index = 0;
    if (!TabIndex(element, index)) index = 0;
    if (index >= 0) entries.push_back({index, &element});
  };
  consider(root);
  root.VisitDescendants([&](Element& element) {
    consider(element);
    return false;
  });
  // Positive indexes first, ascending; zero (and none) after them; document order within.
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    if ((a.index == 0) != (b.index == 0)) return b.index == 0;
    return a.index < b.index;
  });
  std::vector<Element*> order;
  order.reserve(entries.size());
  for (const Entry& entry : entries) order.push_back(entry.element);
  return order;
}

Element* FocusOrder::Next(const LayoutBox& layout, const Element* current, bool backwards) {
  std::vector<Element*> order = Sequence(layout);
  if (order.empty()) return nullptr;
  auto it = std::find(order.begin(), order.end(), current);
  if (it == order.end()) return backwards ? order.back() : order.front();
  size_t at = static_cast<size_t>(it - order.begin());
  size_t count = order.size();
  return order[backwards ? (at + count - 1) % count : (at + 1) % count];
}

}  // namespace htmlengine
