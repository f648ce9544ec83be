#include "outside/htmlengine/FontCache.h"

#include <algorithm>
#include <climits>

namespace htmlengine {

FontCache::FontCache() : measureDc_(::CreateCompatibleDC(nullptr)) {}

FontEntry& FontCache::Get(const BoxStyle& style) {
  Key key{style.fontFamily, style.fontSize, style.fontWeight, style.italic, style.underline};
  auto& slot = fonts_[key];
  if (!slot) {
    slot = std::make_unique<FontEntry>();
    LOGFONTW lf{};
    lf.lfHeight = -style.fontSize;  // a character height, as CSS sizes are
    lf.lfWeight = style.fontWeight;
    lf.lfItalic = style.italic;
    lf.lfUnderline = style.underline;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfQuality = CLEARTYPE_QUALITY;
    lstrcpynW(lf.lfFaceName, style.fontFamily.c_str(), LF_FACESIZE);
    slot->font.Reset(::CreateFontIndirectW(&lf));
    ludorax::SelectedObject select(measureDc_.Get(), slot->font.Get());
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(measureDc_.Get(), &metrics);
    slot->height = metrics.tmHeight;
    slot->ascent = metrics.tmAscent;
  }
  return *slot;
}

int FontCache::Width(FontEntry& font, std::wstring_view text) {
  if (text.empty()) return 0;
  std::wstring key(text);
  auto it = font.widths.find(key);
  if (it != font.widths.end()) return it->second;
  ludorax::SelectedObject select(measureDc_.Get(), font.font.Get());
  SIZE size{};
  ::GetTextExtentPoint32W(measureDc_.Get(), key.data(), static_cast<int>(key.size()), &size);
  font.widths.emplace(std::move(key), size.cx);
  return size.cx;
}

size_t FontCache::Fit(FontEntry& font, std::wstring_view text, int width) {
  if (text.empty()) return 0;
  ludorax::SelectedObject select(measureDc_.Get(), font.font.Get());
  int fit = 0;
  SIZE size{};
  if (!::GetTextExtentExPointW(measureDc_.Get(), text.data(), static_cast<int>(text.size()), std::max(width, 0), &fit,
                               nullptr, &size))
    return text.size();
  return static_cast<size_t>(std::clamp(fit, 0, static_cast<int>(text.size())));
}

std::vector<int> FontCache::Extents(FontEntry& font, std::wstring_view text) {
  std::vector<int> extents(text.size(), 0);
  ludorax::SelectedObject select(measureDc_.Get(), font.font.Get());
  // In pieces, each carried on from the last one's end, so no call measures a huge run.
  constexpr size_t kPiece = 4096;
  int carried = 0;
  for (size_t at = 0; at < text.size(); at += kPiece) {
    size_t count = std::min(kPiece, text.size() - at);
    int fit = 0;
    SIZE size{};
    if (!::GetTextExtentExPointW(measureDc_.Get(), text.data() + at, static_cast<int>(count), INT_MAX, &fit,
                                 extents.data() + at, &size))
      break;
    for (size_t i = at; i < at + count; ++i) extents[i] += carried;
    carried = extents[at + count - 1];
  }
  return extents;
}

}  // namespace htmlengine
