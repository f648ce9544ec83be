#include "installer/SkinGraphics.h"

#include <vector>

#include "shared/Holders.h"

namespace ludorax::installer {

void DrawImageWhole(Gdiplus::Graphics& graphics, Gdiplus::Image& image, int x, int y, int width, int height) {
  Gdiplus::ImageAttributes attributes;
  attributes.SetWrapMode(Gdiplus::WrapModeTileFlipXY, Gdiplus::Color(kImageWrapColor));
  graphics.DrawImage(&image, Gdiplus::Rect(x, y, width, height), 0, 0, static_cast<INT>(image.GetWidth()),
                     static_cast<INT>(image.GetHeight()), Gdiplus::UnitPixel, &attributes);
}

void DrawSkinText(HDC dc, const std::wstring& text, HFONT font, COLORREF color, RECT rect, UINT format) {
  if (text.empty()) return;
  SelectedObject selected(dc, font ? static_cast<HGDIOBJ>(font) : ::GetStockObject(DEFAULT_GUI_FONT));
  const int oldMode = ::SetBkMode(dc, TRANSPARENT);
  const COLORREF oldColor = ::SetTextColor(dc, color);
  ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect, format);
  ::SetTextColor(dc, oldColor);
  ::SetBkMode(dc, oldMode);
}

std::wstring WindowTextOf(HWND window, std::size_t maxChars) {
  std::vector<wchar_t> buffer(maxChars + 1, L'\0');
  const int n = ::GetWindowTextW(window, buffer.data(), static_cast<int>(buffer.size()));
  return std::wstring(buffer.data(), n > 0 ? static_cast<std::size_t>(n) : 0);
}

}  // namespace ludorax::installer
