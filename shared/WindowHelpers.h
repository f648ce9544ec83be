// Window helpers: finding the running main window and placing windows.
#pragma once

#include <windows.h>

#include <string_view>

#include "shared/SystemConstants.h"

namespace ludorax {

// The running main program's main window: the cached handle while it is still a
// window; otherwise the window of class kMainWindowClass with this title (configuration
// string 100), cached when found. Null when there is none.
HWND FindMainWindow(std::wstring_view title);
// The same with the title that config.xml gives the main window.
HWND FindMainWindow();

// Places a child window inside its parent's client area; nothing when it has no parent.
// Left and top are the rectangle's; mode 2: the right edge is rect.right, any other
// mode: parent width - size.cx + rect.right; the bottom edge is always parent height -
// size.cy + rect.bottom. The window is moved and repainted.
void AnchorToParent(HWND child, const RECT& rect, SIZE size, int mode);

// Places a top-level window over the anchor window's screen rectangle: left = anchor
// left + offsets.left, top = anchor top + offsets.top, right = anchor right +
// offsets.right - size.cx, bottom = anchor bottom + offsets.bottom - size.cy; moved
// without activation, Z-order change or copying bits. `placed` (may be null) receives
// the rectangle, or zeros when either handle is null.
void PlaceOverWindow(HWND anchor, HWND window, RECT* placed, SIZE size, const RECT& offsets);

}  // namespace ludorax
