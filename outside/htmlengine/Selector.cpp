#include "outside/htmlengine/Selector.h"

#include <string>

#include "outside/htmlengine/Document.h"
#include "outside/htmlengine/TextConvert.h"

namespace htmlengine {

// Reads one selector list; any token it does not know voids the list.
class SelectorParser {
 public:
  explicit SelectorParser(std::wstring_view text) : text_(text) {}

  std::optional<Selector> Parse() {
    Selector selector;
    for (;;) {
      SkipSpace();
      Selector::Complex complex;
      if (!ParseComplex(complex)) return std::nullopt;
      for (const auto& part : complex.parts) selector.dependsOnSiblings_ |= part.UsesPlace();
      selector.alternatives_.push_back(std::move(complex));
      SkipSpace();
      if (AtEnd()) break;
      if (Peek() != L',') return std::nullopt;
      ++pos_;
    }
    return selector;
  }

 private:
  bool AtEnd() const { return pos_ >= text_.size(); }
  wchar_t Peek() const { return AtEnd() ? 0 : text_[pos_]; }
  static bool IsSpace(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\n' || c == L'\r' || c == L'\f'; }
  static bool IsNameChar(wchar_t c) {
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'-' || c == L'_' ||
           c >= 0x80;
  }
  bool SkipSpace() {
    size_t start = pos_;
    while (!AtEnd() && IsSpace(Peek())) ++pos_;
    return pos_ > start;
  }
  std::wstring Name() {
    size_t start = pos_;
    while (!AtEnd() && IsNameChar(Peek())) ++pos_;
    return std::wstring(text_.substr(start, pos_ - start));
  }
  static std::string Narrow(const std::wstring& name) { return AsciiLower(WideToUtf8(name)); }

  bool ParseComplex(Selector::Complex& complex) {
    Selector::Compound compound;
    if (!ParseCompound(compound, complex.specificity)) return false;
    complex.parts.push_back(std::move(compound));
    for (;;) {
      bool space = SkipSpace();
      wchar_t c = Peek();
      if (AtEnd() || c == L',') return true;
      wchar_t combinator = L' ';
      if (c == L'>') {
        combinator = L'>';
        ++pos_;
        SkipSpace();
      } else if (!space) {
        return false;
      }
      Selector::Compound next;
      if (!ParseCompound(next, complex.specificity)) return false;
      complex.combinators.push_back(combinator);
      complex.parts.push_back(std::move(next));
    }
  }

  bool ParseCompound(Selector::Compound& compound, Selector::Specificity& specificity) {
    bool any = false;
    if (Peek() == L'*') {
      ++pos_;
      any = true;
    } else if (IsNameChar(Peek())) {
      compound.tag = Narrow(Name());
      specificity += 1;
      any = true;
    }
    for (;;) {
      wchar_t c = Peek();
      if (c == L'#' || c == L'.') {
        ++pos_;
        std::wstring name = Name();
        if (name.empty()) return false;
        if (c == L'#') {
          compound.ids.push_back(std::move(name));
          specificity += 1u << 20;
        } else {
          compound.classes.push_back(std::move(name));
          specificity += 1u << 10;
        }
      } else if (c == L'[') {
        ++pos_;
        if (!ParseAttribute(compound)) return false;
        specificity += 1u << 10;
      } else if (c == L':') {
        ++pos_;
        std::string state = Narrow(Name());
        if (state == "hover") compound.states |= kStateHover;
        else if (state == "active") compound.states |= kStateActive;
        else if (state == "focus") compound.states |= kStateFocus;
        else if (state == "disabled") compound.disabled = true;
        else if (state == "checked") compound.checked = true;
        else if (state == "first-child") compound.firstChild = true;
        else if (state == "last-child") compound.lastChild = true;
        else if (state == "nth-child") {
          if (!ParseNth(compound)) return false;
        } else return false;
        specificity += 1u << 10;
      } else {
        break;
      }
      any = true;
    }
    return any;
  }

  // "(odd)", "(even)" or "(N)" with N at least 1.
  bool ParseNth(Selector::Compound& compound) {
    if (Peek() != L'(') return false;
    ++pos_;
    SkipSpace();
    std::wstring argument = Name();
    SkipSpace();
    if (Peek() != L')') return false;
    ++pos_;
    std::string word = Narrow(argument);
    if (word == "odd") {
      compound.nthStep = 2;
      compound.nthOffset = 1;
      return true;
    }
    if (word == "even") {
      compound.nthStep = 2;
      compound.nthOffset = 0;
      return true;
    }
    if (word.empty() || word.size() > 9 || word.find_first_not_of("0123456789") != std::string::npos) return false;
    int index = std::stoi(word);
    if (index < 1) return false;
    compound.nthStep = 0;
    compound.nthOffset = index;
    return true;
  }

  bool ParseAttribute(Selector::Compound& compound) {
    SkipSpace();
    Selector::AttributeTest test;
    test.name = Narrow(Name());
    if (test.name.empty()) return false;
    SkipSpace();
    wchar_t c = Peek();
    if (c == L'=') {
      test.op = L'=';
      ++pos_;
    } else if (c == L'~' || c == L'|' || c == L'^' || c == L'$' || c == L'*') {
      ++pos_;
      if (Peek() != L'=') return false;
      ++pos_;
      test.op = c;
    }
    if (test.op) {
      SkipSpace();
      wchar_t quote = Peek();
      if (quote == L'"' || quote == L'\'') {
        size_t end = text_.find(quote, pos_ + 1);
        if (end == std::wstring_view::npos) return false;
        test.value = text_.substr(pos_ + 1, end - pos_ - 1);
        pos_ = end + 1;
      } else {
        test.value = Name();
        if (test.value.empty()) return false;
      }
      SkipSpace();
    }
    if (Peek() != L']') return false;
    ++pos_;
    compound.attributes.push_back(std::move(test));
    return true;
  }

  std::wstring_view text_;
  size_t pos_ = 0;
};

std::optional<Selector> Selector::Parse(std::wstring_view text) {
  if (Trim(text).empty()) return std::nullopt;
  return SelectorParser(text).Parse();
}

bool Selector::MatchCompound(const Compound& compound, const Element& element) {
  if (element.IsText()) return false;
  if (!compound.tag.empty() && compound.tag != element.Tag()) return false;
  if (!compound.ids.empty()) {
    const std::wstring* id = element.Attribute("id");
    for (const auto& wanted : compound.ids)
      if (!id || *id != wanted) return false;
  }
  for (const auto& name : compound.classes)
    if (!element.HasClass(name)) return false;
  for (const auto& test : compound.attributes) {
    const std::wstring* value = element.Attribute(test.name);
    if (!value) return false;
    std::wstring_view v(*value), w(test.value);
    switch (test.op) {
      case 0: break;
      case L'=': if (v != w) return false; break;
      case L'~': if (!ContainsWord(v, w)) return false; break;
      case L'|': if (!(v == w || (v.size() > w.size() && v.substr(0, w.size()) == w && v[w.size()] == L'-'))) return false; break;
      case L'^': if (w.empty() || v.substr(0, w.size()) != w) return false; break;
      case L'$': if (w.empty() || v.size() < w.size() || v.substr(v.size() - w.size()) != w) return false; break;
      case L'*': if (w.empty() || v.find(w) == std::wstring_view::npos) return false; break;
    }
  }
  if ((element.States() & compound.states) != compound.states) return false;
  if (compound.disabled && !element.Attribute("disabled")) return false;
  if (compound.checked && !element.Attribute("checked")) return false;
  if (compound.UsesPlace()) {
    const Element* parent = element.Parent();
    if (!parent) return false;  // the root has no siblings to be among
    if (compound.firstChild && parent->NthChild(0) != &element) return false;
    if (compound.lastChild) {
      size_t count = parent->ChildCount();
      if (count == 0 || parent->NthChild(count - 1) != &element) return false;
    }
    if (compound.nthStep || compound.nthOffset) {
      long long place = static_cast<long long>(element.IndexInParent()) + 1;
      if (compound.nthStep == 0 ? place != compound.nthOffset
                                : (place - compound.nthOffset) % compound.nthStep != 0 || place < compound.nthOffset)
        return false;
    }
  }
  return true;
}

bool Selector::MatchFrom(const Complex& complex, size_t part, const Element& element) {
  if (!MatchCompound(complex.parts[part], element)) return false;
  if (part == 0) return true;
  const Element* parent = element.Parent();
  if (complex.combinators[part - 1] == L'>') return parent && MatchFrom(complex, part - 1, *parent);
  for (; parent; parent = parent->Parent())
    if (MatchFrom(complex, part - 1, *parent)) return true;
  return false;
}

bool Selector::Matches(const Element& element) const { return MatchSpecificity(element).has_value(); }

std::optional<Selector::Specificity> Selector::MatchSpecificity(const Element& element) const {
  std::optional<Specificity> best;
  for (const auto& complex : alternatives_)
    if (MatchFrom(complex, complex.parts.size() - 1, element) && (!best || complex.specificity > *best))
      best = complex.specificity;
  return best;
}

std::optional<std::vector<Element*>> Selector::IdCandidates(Element& scope) const {
  Document* document = scope.OwnerDocument();
  if (!document || alternatives_.size() != 1 || alternatives_[0].parts.back().ids.empty()) return std::nullopt;
  return document->FindById(alternatives_[0].parts.back().ids.front(), scope, false);
}

bool Selector::ForEachMatch(Element& scope, const std::function<bool(Element&)>& visit) const {
  // A snapshot, so that a visitor may edit the tree it is walking.
  std::vector<Ref<Element>> matches;
  if (auto candidates = IdCandidates(scope)) {
    for (Element* candidate : *candidates)
      if (Matches(*candidate)) matches.emplace_back(candidate);
  } else {
    scope.VisitDescendants([&](Element& node) {
      if (Matches(node)) matches.emplace_back(&node);
      return false;
    });
  }
  for (auto& match : matches)
    if (visit(*match)) return true;
  return false;
}

Element* Selector::First(Element& scope) const {
  if (auto candidates = IdCandidates(scope)) {
    for (Element* candidate : *candidates)
      if (Matches(*candidate)) return candidate;
    return nullptr;
  }
  Element* found = nullptr;
  scope.VisitDescendants([&](Element& node) {
    if (Matches(node)) found = &node;
    return found != nullptr;
  });
  return found;
}

}  // namespace htmlengine
