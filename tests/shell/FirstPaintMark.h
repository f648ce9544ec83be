// How the start-up benchmark sees a window's first paint from outside: the pixel at this
// point of the window's client area shows this colour on the screen. It is the main page's
// title bar (head.css), and bare_window fills its window with the same colour.
#pragma once

#include <windows.h>

namespace ludorax::testing {

inline constexpr COLORREF kFirstPaintColour = RGB(0x1d, 0x26, 0x36);
inline constexpr POINT kFirstPaintPoint = {400, 4};

}  // namespace ludorax::testing
