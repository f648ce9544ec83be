#include "outside/htmlengine/StyleSheet.h"

#include <string>

#include "outside/htmlengine/TextConvert.h"
#include "outside/htmlengine/Trace.h"

namespace htmlengine {
namespace {

std::wstring WithoutComments(std::wstring_view text) {
  std::wstring out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    if (text[i] == L'/' && i + 1 < text.size() && text[i + 1] == L'*') {
      size_t end = text.find(L"*/", i + 2);
      i = end == std::wstring_view::npos ? text.size() : end + 2;
      out += L' ';
    } else {
      out += text[i++];
    }
  }
  return out;
}

// The index just past the block that opens at `open` ('{'), nesting included.
size_t BlockEnd(const std::wstring& text, size_t open) {
  int depth = 0;
  for (size_t i = open; i < text.size(); ++i) {
    if (text[i] == L'{') ++depth;
    else if (text[i] == L'}' && --depth == 0) return i + 1;
  }
  return text.size();
}

}  // namespace

StyleSheet StyleSheet::Parse(std::wstring_view source) {
  StyleSheet sheet;
  std::wstring text = WithoutComments(source);
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && iswspace(text[i])) ++i;
    if (i >= text.size()) break;
    if (text[i] == L'@') {
      size_t semicolon = text.find(L';', i);
      size_t brace = text.find(L'{', i);
      std::wstring name = text.substr(i, text.find_first_of(L" \t\r\n;{", i) - i);
      Trace(L"htmlengine: CSS rule %ls skipped", name.c_str());
      i = (brace != std::wstring::npos && (semicolon == std::wstring::npos || brace < semicolon)) ? BlockEnd(text, brace)
                                                                                                 : (semicolon == std::wstring::npos ? text.size() : semicolon + 1);
      continue;
    }
    size_t open = text.find(L'{', i);
    if (open == std::wstring::npos) break;
    size_t end = BlockEnd(text, open);
    std::wstring_view selectorText = Trim(std::wstring_view(text).substr(i, open - i));
    std::wstring_view block = std::wstring_view(text).substr(open + 1, (end > open + 1 ? end - 1 : open + 1) - open - 1);
    i = end;
    std::optional<Selector> selector = Selector::Parse(selectorText);
    if (!selector) {
      Trace(L"htmlengine: CSS selector not understood: %ls", std::wstring(selectorText).c_str());
      continue;
    }
    sheet.rules_.push_back({std::move(*selector), CssProperties::ParseBlock(block)});
  }
  return sheet;
}

}  // namespace htmlengine
