// The used values layout and drawing read, parsed once from an element's computed
// properties: lengths in pixels (or a percentage of the containing block), colours
// as COLORREF, keywords as enums.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "outside/htmlengine/StyleResolver.h"

namespace htmlengine {

enum class Display { Block, Inline, InlineBlock, Flex, None };
enum class Position { Static, Relative, Absolute, Fixed };
enum class TextAlign { Left, Center, Right };
enum class FlexDirection { Row, Column };
enum class Float { None, Left, Right };
enum class Overflow { Visible, Hidden, Auto, Scroll };

// A length that may be `auto` or a percentage of the containing block's size.
struct Length {
  enum class Kind { Auto, Pixels, Percent } kind = Kind::Auto;
  float value = 0;
  bool IsAuto() const { return kind == Kind::Auto; }
  // Pixels against a base (the containing block's width or height); `fallback` when auto.
  int Resolve(int base, int fallback = 0) const;
};

struct BoxEdges {
  int top = 0, right = 0, bottom = 0, left = 0;
};

struct BoxStyle {
  Display display = Display::Inline;
  Position position = Position::Static;
  Float floating = Float::None;
  Length left, top, right, bottom;
  int zIndex = 0;
  Length width, height, minWidth, minHeight, maxWidth, maxHeight;
  Length marginTop, marginRight, marginBottom, marginLeft;
  BoxEdges padding;
  BoxEdges border;
  COLORREF borderColor[4] = {0, 0, 0, 0};  // top, right, bottom, left
  bool hidden = false;          // visibility: hidden
  bool clipsOverflow = false;   // overflow other than visible on either axis
  Overflow overflowX = Overflow::Visible;
  Overflow overflowY = Overflow::Visible;
  bool borderBox = false;       // box-sizing: border-box
  TextAlign textAlign = TextAlign::Left;
  bool verticalMiddle = false;
  int lineHeight = 0;           // 0: the font's own height
  bool noWrap = false;
  FlexDirection flexDirection = FlexDirection::Row;
  float flexGrow = 0;
  bool alignCenter = false;     // align-items: center
  std::optional<COLORREF> color;
  std::optional<COLORREF> backgroundColor;
  std::wstring backgroundImage;  // the url() as written
  bool repeatX = true, repeatY = true;
  Length backgroundX, backgroundY;
  Length radius[4];             // border-radius: top-left, top-right, bottom-right, bottom-left
  float opacity = 1;            // the box and its content drawn as one, this opaque
  std::wstring fontFamily;
  int fontSize = 12;
  int fontWeight = FW_NORMAL;
  bool italic = false;
  bool underline = false;

  bool IsBlockLevel() const { return floating == Float::None && (display == Display::Block || display == Display::Flex); }
  bool IsOutOfFlow() const { return position == Position::Absolute || position == Position::Fixed; }
  // Content that overflows can be scrolled (overflow auto or scroll on an axis).
  bool Scrolls() const {
    return overflowX == Overflow::Auto || overflowX == Overflow::Scroll || overflowY == Overflow::Auto ||
           overflowY == Overflow::Scroll;
  }

  static BoxStyle FromComputed(const ComputedStyle& computed, const std::string& tag, int parentFontSize);
  static Length ParseLength(std::wstring_view text, int fontSize);
  static std::optional<COLORREF> ParseColor(std::wstring_view text);
};

}  // namespace htmlengine
