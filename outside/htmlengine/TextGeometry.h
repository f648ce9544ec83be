// Where the characters of a text control's value go: the lines of a text area
// (broken at line feeds and wrapped at the box's width, after a space where one
// fits) and the x offset of every caret position. Measured afresh, never cached
// by text: a control's value can be large and changes with every key.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "outside/htmlengine/FontCache.h"

namespace htmlengine {

class TextGeometry {
 public:
  struct Line {
    size_t start;
    size_t length;  // without the line feed that ends it
  };

  // One line for a single-line input (`width` < 0: no wrapping), else the wrapped lines.
  TextGeometry(FontCache& fonts, FontEntry& font, std::wstring_view text, int width);

  const std::vector<Line>& Lines() const { return lines_; }
  // The line a caret position is on (a position at a wrap goes to the later line).
  size_t LineOf(size_t position) const;
  // The x of a caret position from its line's left edge.
  int XOf(size_t position) const { return XOn(LineOf(position), position); }
  // The same on a given line (a position at a wrap ends one line and starts the next).
  int XOn(size_t line, size_t position) const;
  // The caret position on a line nearest to an x.
  size_t PositionAt(size_t line, int x) const;

 private:
  std::wstring_view text_;
  std::vector<Line> lines_;
  std::vector<int> offsets_;  // per character: its right edge from its line's left edge
};

}  // namespace htmlengine
