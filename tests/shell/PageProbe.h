// What window tests read from a page window and do to it as the user does: the texts,
// attributes and values of its page's elements (by selector, the first match; empty when
// none matches), its rectangle, and a click at a point of its client area.
// UI thread only.
#pragma once

#include <windows.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "outside/htmlengine/SciterApi.h"
#include "shell/WindowBaseMessage.h"

namespace ludorax::testing {

std::wstring PageText(HWND window, const char* selector);
std::wstring PageAttribute(HWND window, const char* selector, const char* name);
// The element's value (an input's text), as text.
std::wstring PageValue(HWND window, const char* selector);
std::wstring ElementText(ElementHandle element);
// How many elements of the page match.
int CountPageElements(HWND window, const char* selector);

// A page function of the window, called as its page calls it (text arguments); its answer
// as text, or "(unhandled)" when the window does not take the call.
std::wstring CallWindowFunction(WindowBaseMessage& window, const char* name, const std::vector<std::wstring>& arguments);

RECT WindowRectOf(HWND window);
// The colour of a client point as the window's device context reads it.
COLORREF ClientPixel(HWND window, int x, int y);

// A press and release of the left button at a client point, after a move there.
void ClickAt(HWND window, int x, int y);

// Holds keys down for this thread's view of the keyboard while alive.
class KeysHeld {
 public:
  explicit KeysHeld(std::initializer_list<int> keys);
  ~KeysHeld();
  KeysHeld(const KeysHeld&) = delete;
  KeysHeld& operator=(const KeysHeld&) = delete;

 private:
  BYTE saved_[256];
};

}  // namespace ludorax::testing
