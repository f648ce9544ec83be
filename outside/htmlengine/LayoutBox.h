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

enum class BoxKind { Block, Image, Input };

struct LayoutBox {
  Ref<Element> element;
  std::shared_ptr<const ElementStyle> style;
  BoxKind kind = BoxKind::Block;
  RECT rect{};              // border box
  BoxEdges margin;          // used margins
  const DecodedImage* image = nullptr;       // <img>
  const DecodedImage* background = nullptr;  // background-image
  std::vector<TextRun> runs;
  std::vector<std::unique_ptr<LayoutBox>> children;

  const BoxStyle& Box() const { return style->box; }
  RECT ContentRect() const;
  RECT PaddingRect() const;
  bool IsPositioned() const { return Box().position != Position::Static; }
  // Moves the box and everything inside it.
  void Shift(int dx, int dy);
  // The box of an element inside this one (itself included), or null.
  const LayoutBox* Find(const Element* target) const;
  // The innermost element drawn at a point (the topmost, as painted), or null.
  Element* HitTest(POINT point) const;
  // Children in the order they are painted: the flow first, then positioned boxes by z-index.
  std::vector<const LayoutBox*> PaintOrder() const;
};

}  // namespace htmlengine
