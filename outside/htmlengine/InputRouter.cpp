#include "outside/htmlengine/InputRouter.h"

#include <windowsx.h>

#include "outside/htmlengine/InputEditor.h"
#include "outside/htmlengine/View.h"
#include "outside/htmlengine/WindowRenderer.h"

namespace htmlengine {
namespace {

constexpr const char* kOwnHandlers[] = {"onclick", "onmousedown"};

POINT PointOf(LPARAM lParam) { return {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

std::wstring CursorOf(Element& element) {
  auto style = ElementStyle::Of(element);
  auto it = style->computed.find("cursor");
  return it == style->computed.end() ? std::wstring() : it->second;
}

}  // namespace

InputRouter::InputRouter(View& view, WindowRenderer& renderer, HWND window)
    : view_(view), renderer_(renderer), window_(window), scroll_(renderer, window) {}

void InputRouter::Reset() {
  hover_ = nullptr;
  pressed_ = nullptr;
  scroll_.Reset();
}

bool InputRouter::TakesClicks(const Element& target) {
  for (const Element* at = &target; at; at = at->Parent()) {
    for (const char* handler : kOwnHandlers)
      if (at->Attribute(handler)) return true;
    const std::string& tag = at->Tag();
    if ((tag == "a" && at->Attribute("href")) || tag == "input" || tag == "button" || tag == "select" || tag == "textarea")
      return true;
  }
  return false;
}

bool InputRouter::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  result = 0;
  switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: return OnButtonDown(PointOf(lParam));
    case WM_LBUTTONUP: return OnButtonUp(PointOf(lParam));
    case WM_MOUSEMOVE: OnMouseMove(PointOf(lParam)); return false;
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL: {
      POINT point = PointOf(lParam);  // screen coordinates
      ::ScreenToClient(window_, &point);
      if (!scroll_.OnWheel(point, GET_WHEEL_DELTA_WPARAM(wParam), msg == WM_MOUSEWHEEL ? ScrollAxis::Y : ScrollAxis::X))
        return false;
      SetHover(renderer_.HitTest(point));  // what lies under the mouse now
      return true;
    }
    case WM_MOUSELEAVE:
      tracking_ = false;
      SetHover(nullptr);
      return false;
    case WM_SETCURSOR:
      if (LOWORD(lParam) != HTCLIENT || !OnSetCursor()) return false;
      result = TRUE;
      return true;
    case WM_KEYDOWN: return OnKeyDown(static_cast<UINT>(wParam));
    case WM_CHAR: return OnChar(static_cast<wchar_t>(wParam));
    case WM_SETFOCUS: renderer_.SetWindowFocused(true); return false;
    case WM_KILLFOCUS: renderer_.SetWindowFocused(false); return false;
    case WM_CAPTURECHANGED:
      pressed_ = nullptr;
      scroll_.CancelDrag();
      return false;
    default: return false;
  }
}

void InputRouter::SetHover(Element* element) {
  if (element == hover_.Get()) return;
  Ref<Element> old = hover_;
  hover_ = Ref<Element>(element);
  // :hover holds for the element and its ancestors.
  for (Element* at = old.Get(); at; at = at->Parent())
    if (!element || !at->Contains(element)) at->SetState(kStateHover, false);
  for (Element* at = element; at; at = at->Parent()) at->SetState(kStateHover, true);
  if (old) view_.FireElementEvent(*old, ENGINE_EVENT_MOUSE_LEAVE, 0);
  if (element && hover_.Get() == element) view_.FireElementEvent(*element, ENGINE_EVENT_MOUSE_ENTER, 0);
}

void InputRouter::OnMouseMove(POINT point) {
  if (scroll_.OnMouseMove(point)) return;  // a thumb being dragged
  if (!tracking_) {
    TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, window_, 0};
    tracking_ = ::TrackMouseEvent(&track) != FALSE;
  }
  SetHover(renderer_.HitTest(point));
}

bool InputRouter::OnSetCursor() {
  if (!hover_) return false;
  std::wstring cursor = CursorOf(*hover_);
  if (InputEditor::IsTextInput(*hover_) && cursor.empty()) cursor = L"text";
  if (cursor == L"pointer" || cursor == L"hand") ::SetCursor(::LoadCursorW(nullptr, IDC_HAND));
  else if (cursor == L"text") ::SetCursor(::LoadCursorW(nullptr, IDC_IBEAM));
  else return false;
  return true;
}

size_t InputRouter::CaretAt(Element& input, POINT point) {
  const LayoutBox* root = renderer_.Layout();
  const LayoutBox* box = root ? root->Find(&input) : nullptr;
  if (!box) return 0;
  std::wstring shown = InputEditor::ShownText(input);
  FontEntry& font = renderer_.Fonts().Get(box->Box());
  int x = point.x - box->ContentRect().left;
  for (size_t i = 1; i <= shown.size(); ++i) {
    int left = renderer_.Fonts().Width(font, std::wstring_view(shown).substr(0, i - 1));
    int right = renderer_.Fonts().Width(font, std::wstring_view(shown).substr(0, i));
    if (x < (left + right) / 2) return i - 1;
  }
  return shown.size();
}

void InputRouter::SetFocus(Element* element, POINT point) {
  InputEditor& editor = renderer_.Editor();
  Ref<Element> old(editor.Focused());
  if (element && element == old.Get()) {
    editor.Focus(element, CaretAt(*element, point));
    renderer_.InvalidateElement(*element);
    return;
  }
  editor.Focus(element, element ? CaretAt(*element, point) : 0);
  if (old) {
    old->SetState(kStateFocus, false);
    view_.FireElementEvent(*old, ENGINE_EVENT_BLUR, 0);
  }
  if (element) {
    element->SetState(kStateFocus, true);
    if (::GetFocus() != window_) ::SetFocus(window_);
    view_.FireElementEvent(*element, ENGINE_EVENT_FOCUS, 0);
  }
}

bool InputRouter::OnButtonDown(POINT point) {
  if (scroll_.OnButtonDown(point)) return true;  // a scroll bar's
  Ref<Element> target(renderer_.HitTest(point));
  SetFocus(target && InputEditor::IsTextInput(*target) ? target.Get() : nullptr, point);
  if (!target) return false;
  bool handled = TakesClicks(*target);
  for (Element* at = target.Get(); at; at = at->Parent()) at->SetState(kStateActive, true);
  pressed_ = target;
  handled |= view_.FireElementEvent(*target, ENGINE_EVENT_MOUSE_DOWN, 0);
  // Only a click that is ours keeps the mouse: the rest go on to the window (dragging).
  if (handled) ::SetCapture(window_);
  return handled;
}

bool InputRouter::OnButtonUp(POINT point) {
  if (scroll_.OnButtonUp()) return true;
  Ref<Element> pressed = std::exchange(pressed_, nullptr);
  if (pressed)
    for (Element* at = pressed.Get(); at; at = at->Parent()) at->SetState(kStateActive, false);
  if (::GetCapture() == window_) ::ReleaseCapture();
  Ref<Element> target(renderer_.HitTest(point));
  if (!target) return false;
  bool handled = TakesClicks(*target);
  // A click is a press and a release on the same element (or inside the pressed one).
  if (pressed && pressed->Contains(target.Get())) handled |= view_.FireElementEvent(*target, ENGINE_EVENT_CLICK, 0);
  return handled;
}

bool InputRouter::OnKeyDown(UINT key) {
  Ref<Element> focused(renderer_.Editor().Focused());
  if (!focused) return scroll_.OnKey(key);
  view_.FireElementEvent(*focused, ENGINE_EVENT_KEY_DOWN, key);
  if (renderer_.Editor().Focused() != focused.Get()) return true;  // a handler moved the focus
  bool changed = false;
  bool shift = ::GetKeyState(VK_SHIFT) < 0, control = ::GetKeyState(VK_CONTROL) < 0;
  if (!renderer_.Editor().OnKey(key, shift, control, window_, changed)) return true;
  renderer_.InvalidateElement(*focused);
  if (changed) view_.FireElementEvent(*focused, ENGINE_EVENT_CHANGE, 0);
  return true;
}

bool InputRouter::OnChar(wchar_t character) {
  Ref<Element> focused(renderer_.Editor().Focused());
  if (!focused) return false;
  if (renderer_.Editor().OnChar(character)) {
    renderer_.InvalidateElement(*focused);
    view_.FireElementEvent(*focused, ENGINE_EVENT_CHANGE, 0);
  }
  return true;
}

}  // namespace htmlengine
