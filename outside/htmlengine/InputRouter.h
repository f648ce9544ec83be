// The mouse and keyboard of one window: hit-testing to elements, hover and press
// states, the keyboard focus and its Tab order, element events to the page and the
// window's handlers, keys to the focused control, and the open list of a drop-down.
//
// A click counts as handled only when its target or an ancestor has a handler of
// its own, is a link, an input or a button (or a window handler took the event);
// a click on the background is not, so the window can be dragged by it.
#pragma once

#include <windows.h>

#include <memory>

#include "outside/htmlengine/DropDownList.h"
#include "outside/htmlengine/Element.h"
#include "outside/htmlengine/ScrollInput.h"
#include "outside/htmlengine/TextGeometry.h"

namespace htmlengine {

class View;
class WindowRenderer;
struct LayoutBox;

class InputRouter {
 public:
  InputRouter(View& view, WindowRenderer& renderer, HWND window);
  ~InputRouter();

  bool HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);
  // Forgets the elements of the document that is going away.
  void Reset();
  // The open drop-down list's window, or null.
  HWND OpenList() const { return list_ ? list_->Window() : nullptr; }

  static bool TakesClicks(const Element& target);

 private:
  bool OnButtonDown(POINT point);
  bool OnButtonUp(POINT point);
  void OnMouseMove(POINT point);
  bool OnSetCursor();
  bool OnKeyDown(UINT key, bool system);
  bool OnChar(wchar_t character);
  // The default action of a key on the focused control; true when it took the key.
  bool ControlKey(Element& focused, UINT key, UINT modifiers);
  bool TextKey(Element& focused, UINT key, UINT modifiers);
  bool SelectKey(Element& select, UINT key, UINT modifiers);
  void SetHover(Element* element);
  void SetFocus(Element* element, POINT point);
  // Moves the focus along the Tab order; true when there was somewhere to go.
  bool MoveFocus(bool backwards);
  size_t CaretAt(Element& input, POINT point);
  // The wrapped lines of a text control as its box shows them, or nothing without a box.
  std::unique_ptr<TextGeometry> GeometryOf(Element& input, std::wstring& text, const LayoutBox** box);
  void ScrollToCaret(Element& input);
  // A list box row under a point, or -1.
  int ListRowAt(Element& select, POINT point);
  void ChooseOption(Element& select, int index);
  void OpenDropDown(Element& select);
  void CloseDropDown();

  View& view_;
  WindowRenderer& renderer_;
  HWND window_;
  Ref<Element> hover_;
  Ref<Element> pressed_;
  bool tracking_ = false;
  ScrollInput scroll_;
  // A key whose own action the page prevented: its character is not typed either.
  bool swallowChar_ = false;
  std::unique_ptr<DropDownList> list_;
  Ref<Element> listOwner_;
};

}  // namespace htmlengine
