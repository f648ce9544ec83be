// The drawing settings every skin drawing uses: ClearType text, anti-aliased shapes and
// images scaled without smoothing (one-colour skin art stays crisp).
#pragma once

#include "installer/GdiPlusHeaders.h"
#include "installer/InstallerConstants.h"

namespace ludorax::installer {

inline void ApplySkinRenderingHints(Gdiplus::Graphics& graphics) {
  graphics.SetTextRenderingHint(static_cast<Gdiplus::TextRenderingHint>(kTextRenderingClearTypeGridFit));
  graphics.SetSmoothingMode(static_cast<Gdiplus::SmoothingMode>(kSmoothingAntiAlias));
  graphics.SetInterpolationMode(static_cast<Gdiplus::InterpolationMode>(kInterpolationNearestNeighbor));
}

}  // namespace ludorax::installer
