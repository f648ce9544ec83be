#include "outside/htmlengine/TextGeometry.h"

#include <algorithm>

namespace htmlengine {

TextGeometry::TextGeometry(FontCache& fonts, FontEntry& font, std::wstring_view text, int width) : text_(text) {
  if (width < 0) {
    lines_.push_back({0, text.size()});
  } else {
    size_t start = 0;
    while (true) {
      size_t feed = text.find(L'\n', start);
      size_t end = feed == std::wstring_view::npos ? text.size() : feed;
      size_t at = start;
      do {
        size_t remaining = end - at;
        // Every character is at least a pixel wide: no more than that many can fit,
        // which keeps the measuring of one line short however long the paragraph.
        size_t probe = std::min(remaining, static_cast<size_t>(std::max(width, 1)) + 1);
        size_t fit = fonts.Fit(font, text.substr(at, probe), width);
        if (fit >= remaining) {
          lines_.push_back({at, remaining});
          break;
        }
        fit = std::max<size_t>(fit, 1);
        size_t space = text.substr(at, fit).find_last_of(L' ');
        size_t length = space != std::wstring_view::npos && space > 0 ? space + 1 : fit;
        lines_.push_back({at, length});
        at += length;
      } while (at < end);
      if (feed == std::wstring_view::npos) break;
      start = feed + 1;
    }
  }
  offsets_.assign(text.size(), 0);
  for (const Line& line : lines_) {
    std::vector<int> extents = fonts.Extents(font, text.substr(line.start, line.length));
    std::copy(extents.begin(), extents.end(), offsets_.begin() + static_cast<std::ptrdiff_t>(line.start));
  }
}

size_t TextGeometry::LineOf(size_t position) const {
  auto it = std::upper_bound(lines_.begin(), lines_.end(), position,
                             [](size_t p, const Line& line) { return p < line.start; });
  return it == lines_.begin() ? 0 : static_cast<size_t>(it - lines_.begin()) - 1;
}

int TextGeometry::XOn(size_t lineIndex, size_t position) const {
  const Line& line = lines_[std::min(lineIndex, lines_.size() - 1)];
  size_t into = std::clamp(position, line.start, line.start + line.length) - line.start;
  return into == 0 ? 0 : offsets_[line.start + into - 1];
}

size_t TextGeometry::PositionAt(size_t lineIndex, int x) const {
  const Line& line = lines_[std::min(lineIndex, lines_.size() - 1)];
  int left = 0;
  for (size_t i = 0; i < line.length; ++i) {
    int right = offsets_[line.start + i];
    if (x < (left + right) / 2) return line.start + i;
    left = right;
  }
  return line.start + line.length;
}

}  // namespace htmlengine
