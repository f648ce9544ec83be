// The GDI fonts of one window (or one headless layout), by family, size, weight,
// slant and underline, with their metrics and the widths of the words measured.
#pragma once

#include <windows.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "outside/htmlengine/BoxStyle.h"
#include "shared/Holders.h"

namespace htmlengine {

struct FontEntry {
  ludorax::UniqueFont font;
  int height = 0;   // the font's cell height: the line height of "normal"
  int ascent = 0;
  std::unordered_map<std::wstring, int> widths;
};

class FontCache {
 public:
  FontCache();
  FontCache(const FontCache&) = delete;
  FontCache& operator=(const FontCache&) = delete;

  FontEntry& Get(const BoxStyle& style);
  int Width(FontEntry& font, std::wstring_view text);
  // Uncached, for text controls' values: how many leading characters fit in `width`,
  // and every character's right edge from the text's start.
  size_t Fit(FontEntry& font, std::wstring_view text, int width);
  std::vector<int> Extents(FontEntry& font, std::wstring_view text);

 private:
  using Key = std::tuple<std::wstring, int, int, bool, bool>;
  std::map<Key, std::unique_ptr<FontEntry>> fonts_;
  ludorax::UniqueMemoryDc measureDc_;
};

}  // namespace htmlengine
