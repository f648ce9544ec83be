#include "outside/htmlengine/BoxStyle.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cwchar>
#include <string_view>

#include "outside/htmlengine/CssProperties.h"
#include "outside/htmlengine/EngineLimits.h"
#include "outside/htmlengine/LayoutConstants.h"
#include "outside/htmlengine/TextConvert.h"

namespace htmlengine {
namespace {

constexpr std::array<std::string_view, 26> kBlockTags = {
    "html", "body", "div", "p", "ul", "ol", "li", "dl", "dt", "dd", "h1", "h2", "h3", "h4", "h5", "h6",
    "form", "table", "tr", "header", "footer", "section", "nav", "article", "center", "hr"};
constexpr std::array<std::string_view, 8> kHiddenTags = {"head", "script", "style", "link", "meta", "title", "template", "noscript"};
constexpr std::array<std::string_view, 5> kInlineBlockTags = {"img", "input", "button", "select", "textarea"};

template <size_t N>
bool IsOneOf(const std::array<std::string_view, N>& list, std::string_view tag) {
  for (auto item : list)
    if (item == tag) return true;
  return false;
}

Display DefaultDisplay(const std::string& tag) {
  if (IsOneOf(kHiddenTags, tag)) return Display::None;
  if (IsOneOf(kBlockTags, tag)) return Display::Block;
  if (IsOneOf(kInlineBlockTags, tag)) return Display::InlineBlock;
  return Display::Inline;
}

std::wstring Get(const ComputedStyle& computed, const char* name) {
  auto it = computed.find(name);
  return it == computed.end() ? std::wstring() : AsciiLower(Trim(it->second));
}

std::wstring Raw(const ComputedStyle& computed, const char* name) {
  auto it = computed.find(name);
  return it == computed.end() ? std::wstring() : std::wstring(Trim(it->second));
}

int ParseFontSize(std::wstring_view text, int parentSize) {
  if (text.empty()) return parentSize;
  if (text == L"small") return 13;
  if (text == L"medium") return 16;
  if (text == L"large") return 18;
  if (text == L"x-large") return 24;
  if (text == L"smaller") return parentSize * 5 / 6;
  if (text == L"larger") return parentSize * 6 / 5;
  Length length = BoxStyle::ParseLength(text, parentSize);
  if (length.kind == Length::Kind::Percent)
    return static_cast<int>(std::clamp(parentSize * length.value / 100, 0.0f, kMaxCssPixels));
  return length.kind == Length::Kind::Pixels && length.value > 0 ? static_cast<int>(length.value + 0.5f) : parentSize;
}

int ParseWeight(std::wstring_view text) {
  if (text == L"bold" || text == L"bolder") return FW_BOLD;
  if (text.empty() || text == L"normal" || text == L"lighter") return FW_NORMAL;
  int value = _wtoi(std::wstring(text).c_str());
  return value > 0 ? value : FW_NORMAL;
}

int Pixels(const ComputedStyle& computed, const char* name, int fontSize) {
  Length length = BoxStyle::ParseLength(Get(computed, name), fontSize);
  return length.kind == Length::Kind::Pixels ? std::max(0, static_cast<int>(length.value)) : 0;
}

struct NamedColor {
  const wchar_t* name;
  COLORREF color;
};
constexpr NamedColor kNamedColors[] = {
    {L"black", RGB(0, 0, 0)},       {L"white", RGB(255, 255, 255)}, {L"red", RGB(255, 0, 0)},
    {L"green", RGB(0, 128, 0)},     {L"blue", RGB(0, 0, 255)},      {L"yellow", RGB(255, 255, 0)},
    {L"gray", RGB(128, 128, 128)},  {L"grey", RGB(128, 128, 128)},  {L"silver", RGB(192, 192, 192)},
    {L"navy", RGB(0, 0, 128)},      {L"purple", RGB(128, 0, 128)},  {L"orange", RGB(255, 165, 0)},
    {L"maroon", RGB(128, 0, 0)},    {L"lime", RGB(0, 255, 0)},      {L"teal", RGB(0, 128, 128)},
    {L"aqua", RGB(0, 255, 255)},    {L"fuchsia", RGB(255, 0, 255)}, {L"olive", RGB(128, 128, 0)},
};

int HexDigit(wchar_t c) {
  if (c >= L'0' && c <= L'9') return c - L'0';
  if (c >= L'a' && c <= L'f') return c - L'a' + 10;
  return -1;
}

void ParsePosition(std::wstring_view text, int fontSize, Length& x, Length& y) {
  auto keyword = [](const std::wstring& word, Length& out) {
    if (word == L"left" || word == L"top") out = {Length::Kind::Percent, 0};
    else if (word == L"center") out = {Length::Kind::Percent, 50};
    else if (word == L"right" || word == L"bottom") out = {Length::Kind::Percent, 100};
    else return false;
    return true;
  };
  std::vector<std::wstring> parts = CssProperties::SplitValue(text);
  x = y = {Length::Kind::Pixels, 0};
  if (parts.empty()) return;
  if (parts.size() == 1 && (parts[0] == L"top" || parts[0] == L"bottom")) {
    keyword(parts[0], y);
    x = {Length::Kind::Percent, 50};
    return;
  }
  if (!keyword(parts[0], x)) x = BoxStyle::ParseLength(parts[0], fontSize);
  if (parts.size() < 2) {
    y = {Length::Kind::Percent, 50};
    return;
  }
  if (!keyword(parts[1], y)) y = BoxStyle::ParseLength(parts[1], fontSize);
}

// One to four radii (top-left, top-right, bottom-right, bottom-left, filled in as
// CSS does); an elliptical second set after "/" is not drawn and left out.
void ParseRadii(std::wstring_view text, int fontSize, Length (&radius)[4]) {
  std::vector<std::wstring> parts = CssProperties::SplitValue(text.substr(0, text.find(L'/')));
  if (parts.empty() || parts.size() > 4) return;
  Length values[4];
  for (size_t i = 0; i < parts.size(); ++i) {
    values[i] = BoxStyle::ParseLength(parts[i], fontSize);
    if (values[i].IsAuto() || values[i].value < 0) return;  // not a radius: the declaration is void
  }
  static constexpr size_t kFrom[4][4] = {{0, 0, 0, 0}, {0, 1, 0, 1}, {0, 1, 2, 1}, {0, 1, 2, 3}};
  for (size_t corner = 0; corner < 4; ++corner) radius[corner] = values[kFrom[parts.size() - 1][corner]];
}

Overflow ParseOverflow(std::wstring_view text) {
  if (text == L"hidden") return Overflow::Hidden;
  if (text == L"auto") return Overflow::Auto;
  if (text == L"scroll") return Overflow::Scroll;
  return Overflow::Visible;
}

}  // namespace

int Length::Resolve(int base, int fallback) const {
  double pixels = 0;
  switch (kind) {
    case Kind::Pixels: pixels = value; break;
    case Kind::Percent: pixels = static_cast<double>(base) * value / 100; break;
    default: return fallback;
  }
  return static_cast<int>(std::lround(std::clamp<double>(pixels, -kMaxCssPixels, kMaxCssPixels)));
}

Length BoxStyle::ParseLength(std::wstring_view text, int fontSize) {
  if (text.empty() || text == L"auto" || text == L"none") return {};
  std::wstring copy(text);
  wchar_t* end = nullptr;
  float number = std::wcstof(copy.c_str(), &end);
  if (end == copy.c_str()) return {};
  std::wstring_view unit(end);
  if (!std::isfinite(number)) return {};
  number = std::clamp(number, -kMaxCssPixels, kMaxCssPixels);
  if (unit == L"%") return {Length::Kind::Percent, number};
  if (unit == L"em" || unit == L"rem")
    return {Length::Kind::Pixels, std::clamp(number * static_cast<float>(fontSize), -kMaxCssPixels, kMaxCssPixels)};
  if (unit == L"pt") return {Length::Kind::Pixels, number * 4 / 3};
  if (unit.empty() || unit == L"px") return {Length::Kind::Pixels, number};
  return {};
}

std::optional<COLORREF> BoxStyle::ParseColor(std::wstring_view text) {
  if (text.empty() || text == L"transparent" || text == L"none") return std::nullopt;
  if (text[0] == L'#') {
    std::wstring_view hex = text.substr(1);
    int d[6];
    for (size_t i = 0; i < hex.size() && i < 6; ++i)
      if ((d[i] = HexDigit(hex[i])) < 0) return std::nullopt;
    if (hex.size() == 3) return RGB(d[0] * 17, d[1] * 17, d[2] * 17);
    if (hex.size() == 6) return RGB(d[0] * 16 + d[1], d[2] * 16 + d[3], d[4] * 16 + d[5]);
    return std::nullopt;
  }
  if (text.rfind(L"rgb", 0) == 0) {
    size_t open = text.find(L'(');
    if (open == std::wstring_view::npos) return std::nullopt;
    int c[4] = {0, 0, 0, 1};
    float alpha = 1;
    std::wstring inner(text.substr(open + 1));
    if (swscanf(inner.c_str(), L"%d , %d , %d , %f", &c[0], &c[1], &c[2], &alpha) < 3) return std::nullopt;
    if (alpha <= 0) return std::nullopt;  // fully transparent paints nothing
    return RGB(std::clamp(c[0], 0, 255), std::clamp(c[1], 0, 255), std::clamp(c[2], 0, 255));
  }
  for (const auto& named : kNamedColors)
    if (text == named.name) return named.color;
  return std::nullopt;
}

BoxStyle BoxStyle::FromComputed(const ComputedStyle& computed, const std::string& tag, int parentFontSize) {
  BoxStyle s;
  s.fontSize = ParseFontSize(Get(computed, "font-size"), parentFontSize);
  int em = s.fontSize;

  std::wstring display = Get(computed, "display");
  if (display.empty()) s.display = DefaultDisplay(tag);
  else if (display == L"none") s.display = Display::None;
  else if (display == L"inline") s.display = Display::Inline;
  else if (display == L"inline-block" || display == L"inline-flex" || display == L"inline-table") s.display = Display::InlineBlock;
  else if (display == L"flex") s.display = Display::Flex;
  else s.display = Display::Block;  // block, list-item and the table displays flow as blocks

  std::wstring position = Get(computed, "position");
  if (position == L"relative") s.position = Position::Relative;
  else if (position == L"absolute") s.position = Position::Absolute;
  else if (position == L"fixed") s.position = Position::Fixed;
  std::wstring floating = Get(computed, "float");
  if (!s.IsOutOfFlow() && s.display != Display::None)
    s.floating = floating == L"left" ? Float::Left : floating == L"right" ? Float::Right : Float::None;
  s.left = ParseLength(Get(computed, "left"), em);
  s.top = ParseLength(Get(computed, "top"), em);
  s.right = ParseLength(Get(computed, "right"), em);
  s.bottom = ParseLength(Get(computed, "bottom"), em);
  s.zIndex = _wtoi(Get(computed, "z-index").c_str());

  s.width = ParseLength(Get(computed, "width"), em);
  s.height = ParseLength(Get(computed, "height"), em);
  s.minWidth = ParseLength(Get(computed, "min-width"), em);
  s.minHeight = ParseLength(Get(computed, "min-height"), em);
  s.maxWidth = ParseLength(Get(computed, "max-width"), em);
  s.maxHeight = ParseLength(Get(computed, "max-height"), em);
  s.marginTop = ParseLength(Get(computed, "margin-top"), em);
  s.marginRight = ParseLength(Get(computed, "margin-right"), em);
  s.marginBottom = ParseLength(Get(computed, "margin-bottom"), em);
  s.marginLeft = ParseLength(Get(computed, "margin-left"), em);
  if (Get(computed, "margin-left") != L"auto" && s.marginLeft.IsAuto()) s.marginLeft = {Length::Kind::Pixels, 0};
  if (Get(computed, "margin-right") != L"auto" && s.marginRight.IsAuto()) s.marginRight = {Length::Kind::Pixels, 0};
  s.padding = {Pixels(computed, "padding-top", em), Pixels(computed, "padding-right", em),
               Pixels(computed, "padding-bottom", em), Pixels(computed, "padding-left", em)};
  const char* sides[4] = {"top", "right", "bottom", "left"};
  int widths[4];
  for (int i = 0; i < 4; ++i) {
    std::string prefix = std::string("border-") + sides[i];
    std::wstring style = Get(computed, (prefix + "-style").c_str());
    bool drawn = !style.empty() && style != L"none" && style != L"hidden";
    widths[i] = drawn ? Pixels(computed, (prefix + "-width").c_str(), em) : 0;
    if (drawn && Get(computed, (prefix + "-width").c_str()).empty()) widths[i] = kDefaultBorderWidth;
    s.borderColor[i] = ParseColor(Get(computed, (prefix + "-color").c_str())).value_or(RGB(0, 0, 0));
  }
  s.border = {widths[0], widths[1], widths[2], widths[3]};

  s.hidden = Get(computed, "visibility") == L"hidden";
  // overflow-x and overflow-y say more than overflow; an axis left visible beside one
  // that is not scrolls as auto, since a box cannot clip one way only.
  Overflow overflow = ParseOverflow(Get(computed, "overflow"));
  std::wstring x = Get(computed, "overflow-x"), y = Get(computed, "overflow-y");
  s.overflowX = x.empty() ? overflow : ParseOverflow(x);
  s.overflowY = y.empty() ? overflow : ParseOverflow(y);
  if (s.overflowX == Overflow::Visible && s.overflowY != Overflow::Visible) s.overflowX = Overflow::Auto;
  if (s.overflowY == Overflow::Visible && s.overflowX != Overflow::Visible) s.overflowY = Overflow::Auto;
  s.clipsOverflow = s.overflowX != Overflow::Visible;
  s.borderBox = Get(computed, "box-sizing") == L"border-box";
  std::wstring align = Get(computed, "text-align");
  s.textAlign = align == L"center" ? TextAlign::Center : align == L"right" ? TextAlign::Right : TextAlign::Left;
  s.verticalMiddle = Get(computed, "vertical-align") == L"middle";
  std::wstring lineHeight = Get(computed, "line-height");
  if (!lineHeight.empty() && lineHeight != L"normal") {
    Length length = ParseLength(lineHeight, em);
    bool unitless = !lineHeight.empty() && iswdigit(lineHeight.back());
    if (unitless) s.lineHeight = Length{Length::Kind::Percent, length.value * 100}.Resolve(em);
    else if (length.kind == Length::Kind::Percent) s.lineHeight = length.Resolve(em);
    else s.lineHeight = length.Resolve(0);
  }
  s.noWrap = Get(computed, "white-space") == L"nowrap";
  s.flexDirection = Get(computed, "flex-direction") == L"column" ? FlexDirection::Column : FlexDirection::Row;
  s.flexGrow = static_cast<float>(_wtof(Get(computed, "flex-grow").c_str()));
  s.alignCenter = Get(computed, "align-items") == L"center";

  s.color = ParseColor(Get(computed, "color"));
  s.backgroundColor = ParseColor(Get(computed, "background-color"));
  std::wstring image = Raw(computed, "background-image");
  if (image.rfind(L"url(", 0) == 0 && image.back() == L')') {
    std::wstring inner(Trim(std::wstring_view(image).substr(4, image.size() - 5)));
    if (inner.size() >= 2 && (inner[0] == L'"' || inner[0] == L'\'')) inner = inner.substr(1, inner.size() - 2);
    s.backgroundImage = inner;
  }
  std::wstring repeat = Get(computed, "background-repeat");
  s.repeatX = repeat.empty() || repeat == L"repeat" || repeat == L"repeat-x";
  s.repeatY = repeat.empty() || repeat == L"repeat" || repeat == L"repeat-y";
  ParsePosition(Get(computed, "background-position"), em, s.backgroundX, s.backgroundY);
  ParseRadii(Get(computed, "border-radius"), em, s.radius);
  if (std::wstring opacity = Get(computed, "opacity"); !opacity.empty()) {
    wchar_t* end = nullptr;
    float value = std::wcstof(opacity.c_str(), &end);
    if (end != opacity.c_str() && std::isfinite(value)) s.opacity = std::clamp(value, 0.0f, 1.0f);
  }

  std::wstring family = Raw(computed, "font-family");
  size_t comma = family.find(L',');
  family = std::wstring(Trim(std::wstring_view(family).substr(0, comma)));
  if (family.size() >= 2 && (family[0] == L'"' || family[0] == L'\'')) family = family.substr(1, family.size() - 2);
  s.fontFamily = family.empty() || family == L"sans-serif" || family == L"serif" ? kDefaultFontFamily : family;
  s.fontWeight = ParseWeight(Get(computed, "font-weight"));
  s.italic = Get(computed, "font-style") == L"italic";
  std::wstring decoration = Get(computed, "text-decoration");
  s.underline = decoration.find(L"underline") != std::wstring::npos;
  return s;
}

}  // namespace htmlengine
