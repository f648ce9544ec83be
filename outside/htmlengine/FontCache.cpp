#include "outside/htmlengine/FontCache.h"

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

}  // namespace htmlengine
