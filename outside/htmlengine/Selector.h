// CSS selectors, one matcher for element lookups and for style rules: type, `*`,
// `#id`, `.class`, attributes ([a], =, ~=, |=, ^=, $=, *=), descendant and child
// combinators, comma lists, the :hover, :active, :focus, :disabled and :checked
// states, and the places among siblings :first-child, :last-child and
// :nth-child(odd | even | N).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "outside/htmlengine/Element.h"

namespace htmlengine {

class Selector {
 public:
  // Specificity packed as ids << 20 | classes, attributes and states << 10 | types.
  using Specificity = uint32_t;

  // Null for a selector this engine cannot read (the whole list is then void, as in CSS).
  static std::optional<Selector> Parse(std::wstring_view text);

  bool Matches(const Element& element) const;
  // The highest specificity among the alternatives that match, or none.
  std::optional<Specificity> MatchSpecificity(const Element& element) const;
  // Descendants of `scope` (not the scope itself) that match, in document order,
  // until `visit` returns true. Returns true when a visit stopped it.
  bool ForEachMatch(Element& scope, const std::function<bool(Element&)>& visit) const;
  Element* First(Element& scope) const;
  // Whether a match can change when siblings come or go (an element's place among them).
  bool DependsOnSiblings() const { return dependsOnSiblings_; }

 private:
  struct AttributeTest {
    std::string name;
    wchar_t op = 0;  // 0 presence, '=' equal, '~' word, '|' prefix-, '^' starts, '$' ends, '*' contains
    std::wstring value;
  };
  struct Compound {
    std::string tag;  // empty: any
    std::vector<std::wstring> ids;
    std::vector<std::wstring> classes;
    std::vector<AttributeTest> attributes;
    uint32_t states = 0;
    bool disabled = false;
    bool checked = false;
    bool firstChild = false;
    bool lastChild = false;
    // :nth-child as step * n + offset for some n >= 0 (odd 2n+1, even 2n, N 0n+N); step 0 and offset 0: none.
    int nthStep = 0;
    int nthOffset = 0;
    bool UsesPlace() const { return firstChild || lastChild || nthOffset || nthStep; }
  };
  struct Complex {
    std::vector<Compound> parts;
    std::vector<wchar_t> combinators;  // between parts: ' ' descendant or '>' child
    Specificity specificity = 0;
  };

  // The candidates a lookup below `scope` needs to test when the selector is one
  // alternative whose last part names an id: the elements with that id, from the
  // document's index. Nothing when the subtree must be walked.
  std::optional<std::vector<Element*>> IdCandidates(Element& scope) const;
  static bool MatchCompound(const Compound& compound, const Element& element);
  static bool MatchFrom(const Complex& complex, size_t part, const Element& element);
  friend class SelectorParser;

  std::vector<Complex> alternatives_;
  bool dependsOnSiblings_ = false;
};

}  // namespace htmlengine
