// Lets a transparent child show what its parent paints beneath it.
#pragma once

#include <windows.h>

namespace ludorax::installer {

// Has the parent erase its background into dc, shifted so that it lines up with the
// child; false when there is no child window, dc or parent.
bool PaintParentBackground(HWND child, HDC dc);

}  // namespace ludorax::installer
