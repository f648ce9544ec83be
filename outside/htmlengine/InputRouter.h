// The mouse and keyboard of one window: hit-testing to elements, hover and press
// states, focus, element events to the page and the window's handlers, and keys
// to the focused input.
//
// A click counts as handled only when its target or an ancestor has a handler of
// its own, is a link, an input or a button (or a window handler took the event);
// a click on the background is not, so the window can be dragged by it.
#pragma once

#include <windows.h>

#include "outside/htmlengine/Element.h"
#include "outside/htmlengine/ScrollInput.h"

namespace htmlengine {

class View;
class WindowRenderer;

class InputRouter {
 public:
  InputRouter(View& view, WindowRenderer& renderer, HWND window);

  bool HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);
  // Forgets the elements of the document that is going away.
  void Reset();

  static bool TakesClicks(const Element& target);

 private:
  bool OnButtonDown(POINT point);
  bool OnButtonUp(POINT point);
  void OnMouseMove(POINT point);
  bool OnSetCursor();
  bool OnKeyDown(UINT key);
  bool OnChar(wchar_t character);
  void SetHover(Element* element);
  void SetFocus(Element* element, POINT point);
  size_t CaretAt(Element& input, POINT point);

  View& view_;
  WindowRenderer& renderer_;
  HWND window_;
  Ref<Element> hover_;
  Ref<Element> pressed_;
  bool tracking_ = false;
  ScrollInput scroll_;
};

}  // namespace htmlengine
