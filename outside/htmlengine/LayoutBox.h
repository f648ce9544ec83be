// The result of layout: one box per element that is drawn (inline elements lend
// their text runs to the block that holds them), in document coordinates.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "outside/htmlengine/ElementStyle.h"

namespace htmlengine {

class DecodedImage;
struct FontEntry;

// One piece of text on one line, drawn in one font and colour.
struct TextRun {
  std::wstring text;
  RECT rect{};          // the run's line-box slice
  int baseline = 0;     // y of the text's top
  FontEntry* font = nullptr;
  COLORREF color = 0;
  Element* owner = nullptr;  // the innermost element whose text this is
};

// The background and borders of an inline element on one line: the piece of its
// border box there. Its left border shows on the piece where the element starts,
// its right border where it ends.
struct InlineDecoration {
  Element* owner = nullptr;
  std::shared_ptr<const ElementStyle> style;
  RECT rect{};
  const DecodedImage* background = nullptr;
  bool first = false;
  bool last = false;

  const BoxStyle& Box() const { return style->box; }
  // The piece's padding box: inside the borders it draws.
  RECT PaddingRect() const;
};

enum class BoxKind { Block, Image, Input };

// What a box with `overflow: auto | scroll` shows of its content: the bars it
// takes room for, how far the content is scrolled, and how large the content is
// (from the padding box's top-left corner, padding included).
struct ScrollState {
  int barWidth = 0;   // the vertical bar, at the right of the padding box
  int barHeight = 0;  // the horizontal bar, at its bottom
  POINT offset{};     // scrollLeft, scrollTop
  SIZE content{};     // scrollWidth, scrollHeight
};

struct LayoutBox {
  Ref<Element> element;
  std::shared_ptr<const ElementStyle> style;
  BoxKind kind = BoxKind::Block;
  RECT rect{};              // border box
  BoxEdges margin;          // used margins
  const DecodedImage* image = nullptr;       // <img>
  const DecodedImage* background = nullptr;  // background-image
  std::vector<TextRun> runs;
  std::vector<InlineDecoration> decorations;  // outer elements first, in line order
  std::vector<std::unique_ptr<LayoutBox>> children;
  ScrollState scroll;  // for boxes whose content scrolls

  const BoxStyle& Box() const { return style->box; }
  RECT ContentRect() const;
  RECT PaddingRect() const;
  // The padding box less the scroll bars: what shows of the content (and clips it).
  RECT ClientRect() const;
  bool Scrolls() const { return style && Box().Scrolls(); }
  // Moves everything inside the box, not the box itself (its content scrolls).
  void ShiftContent(int dx, int dy);
  bool IsPositioned() const { return Box().position != Position::Static; }
  // Moves the box and everything inside it.
  void Shift(int dx, int dy);
  // The box of an element inside this one (itself included), or null.
  const LayoutBox* Find(const Element* target) const;
  LayoutBox* Find(const Element* target);
  // The boxes that scroll their content at a point, outermost first, as hit-testing
  // reaches them (a point outside a clipping box reaches nothing inside it).
  void ScrollersAt(POINT point, std::vector<LayoutBox*>& out);
  // The innermost element drawn at a point (the topmost, as painted), or null.
  Element* HitTest(POINT point) const;
  // Children in the order they are painted: the flow first, then positioned boxes by z-index.
  std::vector<const LayoutBox*> PaintOrder() const;
};

}  // namespace htmlengine
