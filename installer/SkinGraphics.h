// What the skin drawings share: the GDI+ settings (ClearType text, anti-aliased shapes,
// images scaled without smoothing so one-colour skin art stays crisp), skin images
// drawn whole into a rectangle, texts in a skin font, and a window's own text.
#pragma once

#include <windows.h>

#include <string>

#include "installer/GdiPlusHeaders.h"
#include "installer/InstallerConstants.h"

namespace ludorax::installer {

inline void ApplySkinRenderingHints(Gdiplus::Graphics& graphics) {
  graphics.SetTextRenderingHint(static_cast<Gdiplus::TextRenderingHint>(kTextRenderingClearTypeGridFit));
  graphics.SetSmoothingMode(static_cast<Gdiplus::SmoothingMode>(kSmoothingAntiAlias));
  graphics.SetInterpolationMode(static_cast<Gdiplus::InterpolationMode>(kInterpolationNearestNeighbor));
}

// The whole image stretched into (x, y, width, height); with mirrored tiling at its edges,
// so that scaling pulls in no border colour.
void DrawImageWhole(Gdiplus::Graphics& graphics, Gdiplus::Image& image, int x, int y, int width, int height);

// text with font and colour on a transparent background; the DC's settings are put back.
void DrawSkinText(HDC dc, const std::wstring& text, HFONT font, COLORREF color, RECT rect, UINT format);

// The window's own text, at most maxChars characters.
std::wstring WindowTextOf(HWND window, std::size_t maxChars = kWindowTextChars);

}  // namespace ludorax::installer
