// The mouse and keys that scroll a window's boxes: the wheel over a box, its bars
// (dragging a thumb, pressing the track to page), and Page Up/Down, Home/End and
// the arrows for the box last pressed in (or the one under the mouse).
#pragma once

#include <windows.h>

#include "outside/htmlengine/Element.h"
#include "outside/htmlengine/ScrollGeometry.h"

namespace htmlengine {

class WindowRenderer;

class ScrollInput {
 public:
  ScrollInput(WindowRenderer& renderer, HWND window);

  // Forgets the elements of the document that is going away.
  void Reset();
  // A wheel turn of `delta` (WHEEL_DELTA a notch; positive up, or right for the
  // horizontal wheel) over a client point; true when a box scrolled.
  bool OnWheel(POINT point, int delta, ScrollAxis axis);
  // True when the press was on a scroll bar: it starts a drag of the thumb, or
  // pages toward the press on the track.
  bool OnButtonDown(POINT point);
  // True while a thumb is dragged (the move is the drag's).
  bool OnMouseMove(POINT point);
  // True when the release ended a drag.
  bool OnButtonUp();
  void CancelDrag() { dragged_ = nullptr; }
  // True when the key scrolled a box.
  bool OnKey(UINT key);

 private:
  // The innermost box at or above `from` that can scroll along `axis` by `delta`.
  LayoutBox* MovableFrom(Element* from, ScrollAxis axis, int delta);
  bool ScrollBy(LayoutBox& box, ScrollAxis axis, int delta);

  WindowRenderer& renderer_;
  HWND window_;
  Ref<Element> dragged_;
  ScrollAxis dragAxis_ = ScrollAxis::Y;
  int grab_ = 0;  // from the thumb's start to where it was taken
  Ref<Element> lastPressed_;
  POINT lastPoint_{};
};

}  // namespace htmlengine
