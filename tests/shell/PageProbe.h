// What window tests read from a page window and do to it as the user does: the texts,
// attributes and values of its page's elements (by selector, the first match; empty when
// none matches), its rectangle, and a click at a point of its client area.
// UI thread only.
#pragma once

#include <windows.h>

#include <string>

namespace ludorax::testing {

std::wstring PageText(HWND window, const char* selector);
std::wstring PageAttribute(HWND window, const char* selector, const char* name);
// The element's value (an input's text), as text.
std::wstring PageValue(HWND window, const char* selector);

RECT WindowRectOf(HWND window);
// The colour of a client point as the window's device context reads it.
COLORREF ClientPixel(HWND window, int x, int y);

// A press and release of the left button at a client point, after a move there.
void ClickAt(HWND window, int x, int y);

}  // namespace ludorax::testing
