#include "outside/htmlengine/CssProperties.h"

#include <algorithm>
#include <array>

#include "outside/htmlengine/TextConvert.h"
#include "outside/htmlengine/Trace.h"

namespace htmlengine {
namespace {

constexpr std::array<std::string_view, 76> kLonghands = {
    "display", "position", "left", "top", "right", "bottom", "z-index", "float", "clear", "visibility",
    "overflow", "overflow-x", "overflow-y", "width", "height", "min-width", "min-height", "max-width", "max-height",
    "margin-top", "margin-right", "margin-bottom", "margin-left",
    "padding-top", "padding-right", "padding-bottom", "padding-left",
    "border-top-width", "border-right-width", "border-bottom-width", "border-left-width",
    "border-top-style", "border-right-style", "border-bottom-style", "border-left-style",
    "border-top-color", "border-right-color", "border-bottom-color", "border-left-color",
    "border-radius", "border-collapse", "border-spacing",
    "color", "background-color", "background-image", "background-repeat", "background-position",
    "font-family", "font-size", "font-weight", "font-style", "line-height",
    "text-align", "text-decoration", "text-indent", "text-overflow", "vertical-align", "white-space", "word-break",
    "letter-spacing", "cursor", "opacity", "box-sizing", "list-style-type", "list-style", "outline",
    "table-layout", "content", "resize", "zoom", "filter", "word-wrap",
    "flex-direction", "flex-grow", "align-items", "justify-content"};

constexpr std::array<std::string_view, 13> kInherited = {
    "color", "font-family", "font-size", "font-weight", "font-style", "line-height", "text-align",
    "text-indent", "white-space", "visibility", "cursor", "letter-spacing", "list-style-type"};

constexpr std::array<std::string_view, 4> kSides = {"top", "right", "bottom", "left"};

bool Contains(const auto& list, std::string_view item) { return std::find(list.begin(), list.end(), item) != list.end(); }

bool IsLength(const std::wstring& token) {
  if (token.empty()) return false;
  wchar_t c = token[0];
  return (c >= L'0' && c <= L'9') || c == L'.' || c == L'-' || c == L'+';
}

// margin/padding/border-*-width style 1 to 4 values into top, right, bottom, left.
bool ExpandBox(std::string_view prefix, std::string_view suffix, const std::vector<std::wstring>& values, bool important,
               std::vector<CssDeclaration>& out) {
  if (values.empty() || values.size() > 4) return false;
  const std::wstring& top = values[0];
  const std::wstring& right = values.size() > 1 ? values[1] : top;
  const std::wstring& bottom = values.size() > 2 ? values[2] : top;
  const std::wstring& left = values.size() > 3 ? values[3] : right;
  const std::wstring* sides[4] = {&top, &right, &bottom, &left};
  for (int i = 0; i < 4; ++i) {
    std::string name(prefix);
    name += '-';
    name += kSides[i];
    name += suffix;
    out.push_back({name, *sides[i], important});
  }
  return true;
}

bool IsBorderStyle(const std::wstring& t) {
  static const std::array<std::wstring_view, 10> styles = {L"none", L"hidden", L"solid", L"dashed", L"dotted",
                                                           L"double", L"groove", L"ridge", L"inset", L"outset"};
  return std::find(styles.begin(), styles.end(), t) != styles.end();
}

void ExpandBorderSide(std::string_view side, const std::vector<std::wstring>& tokens, bool important,
                      std::vector<CssDeclaration>& out) {
  std::wstring width = L"medium", style = L"none", color = L"currentcolor";
  for (const auto& t : tokens) {
    std::wstring lower = AsciiLower(t);
    if (IsBorderStyle(lower)) style = t;
    else if (IsLength(t) || lower == L"thin" || lower == L"medium" || lower == L"thick") width = t;
    else color = t;
  }
  std::string base = "border-" + std::string(side);
  out.push_back({base + "-width", width, important});
  out.push_back({base + "-style", style, important});
  out.push_back({base + "-color", color, important});
}

void ExpandBackground(const std::vector<std::wstring>& tokens, bool important, std::vector<CssDeclaration>& out) {
  std::wstring color = L"transparent", image = L"none", repeat = L"repeat", position;
  for (const auto& t : tokens) {
    std::wstring lower = AsciiLower(t);
    if (lower.rfind(L"url(", 0) == 0 || lower == L"none") image = t;
    else if (lower == L"repeat" || lower == L"repeat-x" || lower == L"repeat-y" || lower == L"no-repeat") repeat = t;
    else if (IsLength(t) || lower == L"left" || lower == L"right" || lower == L"top" || lower == L"bottom" ||
             lower == L"center") {
      if (!position.empty()) position += L' ';
      position += t;
    } else color = t;
  }
  out.push_back({"background-color", color, important});
  out.push_back({"background-image", image, important});
  out.push_back({"background-repeat", repeat, important});
  out.push_back({"background-position", position.empty() ? L"0% 0%" : position, important});
}

bool ExpandFont(const std::vector<std::wstring>& tokens, bool important, std::vector<CssDeclaration>& out) {
  std::wstring style = L"normal", weight = L"normal", size, lineHeight = L"normal", family;
  size_t i = 0;
  for (; i < tokens.size(); ++i) {
    std::wstring lower = AsciiLower(tokens[i]);
    if (lower == L"italic" || lower == L"oblique") style = tokens[i];
    else if (lower == L"bold" || lower == L"bolder" || lower == L"lighter" ||
             (lower.size() == 3 && lower[0] >= L'1' && lower[0] <= L'9' && lower.substr(1) == L"00")) weight = tokens[i];
    else if (lower == L"normal" || lower == L"small-caps") continue;
    else break;
  }
  if (i == tokens.size()) return false;
  size = tokens[i++];
  if (size_t slash = size.find(L'/'); slash != std::wstring::npos) {
    lineHeight = size.substr(slash + 1);
    size.resize(slash);
  } else if (i < tokens.size() && tokens[i].size() > 1 && tokens[i][0] == L'/') {
    lineHeight = tokens[i++].substr(1);
  } else if (i + 1 < tokens.size() && tokens[i] == L"/") {
    lineHeight = tokens[i + 1];
    i += 2;
  }
  for (; i < tokens.size(); ++i) {
    if (!family.empty()) family += L' ';
    family += tokens[i];
  }
  out.push_back({"font-style", style, important});
  out.push_back({"font-weight", weight, important});
  out.push_back({"font-size", size, important});
  out.push_back({"line-height", lineHeight, important});
  if (!family.empty()) out.push_back({"font-family", family, important});
  return true;
}

}  // namespace

bool CssProperties::IsKnownLonghand(std::string_view property) { return Contains(kLonghands, property); }

bool CssProperties::IsShorthand(std::string_view p) {
  return p == "margin" || p == "padding" || p == "border" || p == "border-top" || p == "border-right" ||
         p == "border-bottom" || p == "border-left" || p == "border-width" || p == "border-style" ||
         p == "border-color" || p == "background" || p == "font";
}

bool CssProperties::IsInherited(std::string_view property) { return Contains(kInherited, property); }

std::vector<std::wstring> CssProperties::SplitValue(std::wstring_view value) {
  std::vector<std::wstring> tokens;
  std::wstring current;
  int depth = 0;
  wchar_t quote = 0;
  for (wchar_t c : value) {
    if (quote) {
      current += c;
      if (c == quote) quote = 0;
      continue;
    }
    if (c == L'"' || c == L'\'') quote = c;
    if (c == L'(') ++depth;
    if (c == L')' && depth > 0) --depth;
    if (depth == 0 && (c == L' ' || c == L'\t' || c == L'\n' || c == L'\r')) {
      if (!current.empty()) tokens.push_back(std::move(current));
      current.clear();
      continue;
    }
    current += c;
  }
  if (!current.empty()) tokens.push_back(std::move(current));
  return tokens;
}

bool CssProperties::Expand(std::string_view property, std::wstring_view value, bool important,
                           std::vector<CssDeclaration>& out) {
  std::string name = AsciiLower(property);
  std::wstring text(Trim(value));
  if (IsKnownLonghand(name)) {
    out.push_back({name, text, important});
    return true;
  }
  std::vector<std::wstring> tokens = SplitValue(text);
  bool ok = true;
  if (name == "margin" || name == "padding") ok = ExpandBox(name, "", tokens, important, out);
  else if (name == "border-width") ok = ExpandBox("border", "-width", tokens, important, out);
  else if (name == "border-style") ok = ExpandBox("border", "-style", tokens, important, out);
  else if (name == "border-color") ok = ExpandBox("border", "-color", tokens, important, out);
  else if (name == "border") for (auto side : kSides) ExpandBorderSide(side, tokens, important, out);
  else if (name.rfind("border-", 0) == 0 && Contains(kSides, std::string_view(name).substr(7)))
    ExpandBorderSide(std::string_view(name).substr(7), tokens, important, out);
  else if (name == "background") ExpandBackground(tokens, important, out);
  else if (name == "font") ok = ExpandFont(tokens, important, out);
  else {
    Trace(L"htmlengine: unknown CSS property \"%hs\"", name.c_str());
    return false;
  }
  if (!ok) Trace(L"htmlengine: CSS value not understood for \"%hs\"", name.c_str());
  return true;
}

std::vector<CssDeclaration> CssProperties::ParseBlock(std::wstring_view block) {
  std::vector<CssDeclaration> out;
  size_t i = 0;
  while (i < block.size()) {
    // One declaration ends at a ';' outside parentheses and quotes.
    size_t start = i;
    int depth = 0;
    wchar_t quote = 0;
    for (; i < block.size(); ++i) {
      wchar_t c = block[i];
      if (quote) {
        if (c == quote) quote = 0;
      } else if (c == L'"' || c == L'\'') {
        quote = c;
      } else if (c == L'(') {
        ++depth;
      } else if (c == L')' && depth > 0) {
        --depth;
      } else if (c == L';' && depth == 0) {
        break;
      }
    }
    std::wstring_view declaration = Trim(block.substr(start, i - start));
    ++i;
    size_t colon = declaration.find(L':');
    if (colon == std::wstring_view::npos) continue;
    std::wstring_view name = Trim(declaration.substr(0, colon));
    std::wstring_view value = Trim(declaration.substr(colon + 1));
    bool important = false;
    if (size_t bang = value.rfind(L'!'); bang != std::wstring_view::npos &&
                                         AsciiLower(Trim(value.substr(bang + 1))) == L"important") {
      important = true;
      value = Trim(value.substr(0, bang));
    }
    if (name.empty() || value.empty()) continue;
    Expand(WideToUtf8(name), value, important, out);
  }
  return out;
}

}  // namespace htmlengine
