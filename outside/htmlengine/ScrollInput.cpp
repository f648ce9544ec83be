#include "outside/htmlengine/ScrollInput.h"

#include <algorithm>
#include <climits>

#include "outside/htmlengine/LayoutConstants.h"
#include "outside/htmlengine/WindowRenderer.h"

namespace htmlengine {
namespace {

// Only `auto` and `scroll` let the user scroll an axis; `hidden` is for scripts.
bool UserScrolls(const LayoutBox& box, ScrollAxis axis) {
  Overflow overflow = axis == ScrollAxis::Y ? box.Box().overflowY : box.Box().overflowX;
  return overflow == Overflow::Auto || overflow == Overflow::Scroll;
}

int OffsetOn(const LayoutBox& box, ScrollAxis axis) {
  return axis == ScrollAxis::Y ? box.scroll.offset.y : box.scroll.offset.x;
}

bool CanMove(const LayoutBox& box, ScrollAxis axis, int delta) {
  if (!UserScrolls(box, axis)) return false;
  int offset = OffsetOn(box, axis);
  return delta < 0 ? offset > 0 : delta > 0 && offset < ScrollGeometry::MaxOffset(box, axis);
}

int AlongAxis(POINT point, ScrollAxis axis) { return axis == ScrollAxis::Y ? point.y : point.x; }

int WheelLines() {
  UINT lines = 3;
  ::SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
  return lines == WHEEL_PAGESCROLL ? -1 : static_cast<int>(std::min<UINT>(lines, 100));
}

}  // namespace

ScrollInput::ScrollInput(WindowRenderer& renderer, HWND window) : renderer_(renderer), window_(window) {}

void ScrollInput::Reset() {
  dragged_ = nullptr;
  lastPressed_ = nullptr;
}

bool ScrollInput::ScrollBy(LayoutBox& box, ScrollAxis axis, int delta) {
  POINT offset = box.scroll.offset;
  LONG& along = axis == ScrollAxis::Y ? offset.y : offset.x;
  along = static_cast<LONG>(std::clamp<long long>(static_cast<long long>(along) + delta, 0, INT_MAX));
  return renderer_.ScrollTo(box, offset);
}

LayoutBox* ScrollInput::MovableFrom(Element* from, ScrollAxis axis, int delta) {
  for (Element* at = from; at; at = at->Parent())
    if (LayoutBox* box = renderer_.ScrollerOf(*at); box && CanMove(*box, axis, delta)) return box;
  return nullptr;
}

bool ScrollInput::OnWheel(POINT point, int delta, ScrollAxis axis) {
  if (delta == 0) return false;
  // Up (or left) moves the content back toward its start.
  int direction = axis == ScrollAxis::Y ? (delta > 0 ? -1 : 1) : (delta > 0 ? 1 : -1);
  std::vector<LayoutBox*> chain = renderer_.ScrollersAt(point);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    LayoutBox& box = **it;
    if (!CanMove(box, axis, direction)) continue;
    int lines = WheelLines();
    int notchStep = lines < 0 ? ScrollGeometry::ClientLength(box, axis) : lines * kScrollLineStep;
    long long step = static_cast<long long>(notchStep) * (delta < 0 ? -delta : delta) / WHEEL_DELTA;
    int amount = static_cast<int>(std::clamp<long long>(std::max<long long>(step, 1), 1, INT_MAX / 2));
    return ScrollBy(box, axis, direction * amount);
  }
  return false;
}

bool ScrollInput::OnButtonDown(POINT point) {
  lastPoint_ = point;
  std::vector<LayoutBox*> chain = renderer_.ScrollersAt(point);
  lastPressed_ = chain.empty() ? nullptr : chain.back()->element;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    LayoutBox& box = **it;
    for (ScrollAxis axis : {ScrollAxis::Y, ScrollAxis::X}) {
      RECT track = ScrollGeometry::Track(box, axis);
      if (!::PtInRect(&track, point)) continue;
      RECT thumb = ScrollGeometry::Thumb(box, axis);
      if (::IsRectEmpty(&thumb)) return true;  // nothing to scroll: the bar just takes the press
      int thumbStart = axis == ScrollAxis::Y ? thumb.top : thumb.left;
      if (::PtInRect(&thumb, point)) {
        dragged_ = box.element;
        dragAxis_ = axis;
        grab_ = AlongAxis(point, axis) - thumbStart;
        ::SetCapture(window_);
        return true;
      }
      // A press on the track pages toward it.
      int page = std::max(kScrollLineStep, ScrollGeometry::ClientLength(box, axis) - kScrollLineStep);
      ScrollBy(box, axis, AlongAxis(point, axis) < thumbStart ? -page : page);
      return true;
    }
  }
  return false;
}

bool ScrollInput::OnMouseMove(POINT point) {
  lastPoint_ = point;
  if (!dragged_) return false;
  LayoutBox* box = renderer_.ScrollerOf(*dragged_);
  if (!box) {
    dragged_ = nullptr;  // the box went away under the drag
    return false;
  }
  POINT offset = box->scroll.offset;
  (dragAxis_ == ScrollAxis::Y ? offset.y : offset.x) =
      ScrollGeometry::OffsetForThumb(*box, dragAxis_, AlongAxis(point, dragAxis_) - grab_);
  renderer_.ScrollTo(*box, offset);
  return true;
}

bool ScrollInput::OnButtonUp() {
  if (!dragged_) return false;
  dragged_ = nullptr;
  if (::GetCapture() == window_) ::ReleaseCapture();
  return true;
}

bool ScrollInput::OnKey(UINT key) {
  ScrollAxis axis = ScrollAxis::Y;
  int direction = 1;
  enum class Step { Line, Page, End } step = Step::Line;
  switch (key) {
    case VK_UP: direction = -1; break;
    case VK_DOWN: break;
    case VK_LEFT: axis = ScrollAxis::X; direction = -1; break;
    case VK_RIGHT: axis = ScrollAxis::X; break;
    case VK_PRIOR: direction = -1; step = Step::Page; break;
    case VK_NEXT: step = Step::Page; break;
    case VK_HOME: direction = -1; step = Step::End; break;
    case VK_END: step = Step::End; break;
    default: return false;
  }
  Ref<Element> from = lastPressed_;
  if (!from) {
    std::vector<LayoutBox*> chain = renderer_.ScrollersAt(lastPoint_);
    if (!chain.empty()) from = chain.back()->element;
  }
  LayoutBox* box = MovableFrom(from.Get(), axis, direction);
  if (!box) return false;
  int amount = step == Step::Line   ? kScrollLineStep
               : step == Step::Page ? std::max(kScrollLineStep, ScrollGeometry::ClientLength(*box, axis) - kScrollLineStep)
                                    : ScrollGeometry::MaxOffset(*box, axis);
  return ScrollBy(*box, axis, direction * amount);
}

}  // namespace htmlengine
