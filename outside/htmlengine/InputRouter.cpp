#include "outside/htmlengine/InputRouter.h"

#include <windowsx.h>

#include <algorithm>
#include <vector>

#include "outside/htmlengine/FocusOrder.h"
#include "outside/htmlengine/FormControls.h"
#include "outside/htmlengine/InputEditor.h"
#include "outside/htmlengine/LayoutConstants.h"
#include "outside/htmlengine/TextConvert.h"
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

UINT ModifierState() {
  UINT modifiers = 0;
  if (::GetKeyState(VK_CONTROL) < 0) modifiers |= ENGINE_KEY_CONTROL;
  if (::GetKeyState(VK_MENU) < 0) modifiers |= ENGINE_KEY_ALT;
  if (::GetKeyState(VK_SHIFT) < 0) modifiers |= ENGINE_KEY_SHIFT;
  return modifiers;
}

bool IsButtonLike(const Element& element) {
  if (element.Tag() == "button" || (element.Tag() == "a" && element.Attribute("href"))) return true;
  if (element.Tag() != "input") return false;
  const std::wstring* type = element.Attribute("type");
  if (!type) return false;
  std::wstring lower = AsciiLower(*type);
  return lower == L"button" || lower == L"submit" || lower == L"reset";
}

// The body, else the root: where keys go while no element has the focus.
Element* KeyTarget(Element& root) {
  Element* body = nullptr;
  root.VisitDescendants([&](Element& element) {
    if (element.Tag() != "body") return false;
    body = &element;
    return true;
  });
  return body ? body : &root;
}

int LineHeightOf(const LayoutBox& box, const FontEntry& font) { return std::max({font.height, box.Box().lineHeight, 1}); }

}  // namespace

InputRouter::InputRouter(View& view, WindowRenderer& renderer, HWND window)
    : view_(view), renderer_(renderer), window_(window), scroll_(renderer, window) {}

InputRouter::~InputRouter() = default;

void InputRouter::Reset() {
  CloseDropDown();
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
    case WM_KEYDOWN: return OnKeyDown(static_cast<UINT>(wParam), false);
    case WM_SYSKEYDOWN: return OnKeyDown(static_cast<UINT>(wParam), true);
    case WM_CHAR: return OnChar(static_cast<wchar_t>(wParam));
    case WM_TIMER:
      if (wParam != kCaretTimerId) return false;
      renderer_.BlinkCaret();
      return true;
    case WM_SETFOCUS: renderer_.SetWindowFocused(true); return false;
    case WM_KILLFOCUS:
      // The focus going to the list itself (some systems give it one) leaves it open.
      if (reinterpret_cast<HWND>(wParam) != OpenList()) CloseDropDown();
      renderer_.SetWindowFocused(false);
      return false;
    case WM_CAPTURECHANGED:
      pressed_ = nullptr;
      scroll_.CancelDrag();
      return false;
    // The open list belongs to the window where it is: it closes when the window
    // moves, changes size, hides, is left for another program or goes away.
    case WM_WINDOWPOSCHANGED: {
      const auto* position = reinterpret_cast<const WINDOWPOS*>(lParam);
      if (!position || (position->flags & (SWP_NOMOVE | SWP_NOSIZE)) != (SWP_NOMOVE | SWP_NOSIZE) ||
          (position->flags & SWP_HIDEWINDOW))
        CloseDropDown();
      return false;
    }
    case WM_SHOWWINDOW:
      if (!wParam) CloseDropDown();
      return false;
    case WM_ACTIVATEAPP:
      if (!wParam) CloseDropDown();
      return false;
    case WM_CANCELMODE:
    case WM_DESTROY: CloseDropDown(); return false;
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
  if (old) view_.FireElementEvent(*old, ENGINE_EVENT_MOUSE_LEAVE);
  if (element && hover_.Get() == element) view_.FireElementEvent(*element, ENGINE_EVENT_MOUSE_ENTER);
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

std::unique_ptr<TextGeometry> InputRouter::GeometryOf(Element& input, std::wstring& text, const LayoutBox** found) {
  const LayoutBox* root = renderer_.Layout();
  const LayoutBox* box = root ? root->Find(&input) : nullptr;
  if (found) *found = box;
  if (!box) return nullptr;
  text = InputEditor::ShownText(input);
  RECT content = box->ContentRect();
  int width = InputEditor::IsTextArea(input) ? std::max<int>(content.right - content.left, 1) : -1;
  return std::make_unique<TextGeometry>(renderer_.Fonts(), renderer_.Fonts().Get(box->Box()), text, width);
}

size_t InputRouter::CaretAt(Element& input, POINT point) {
  std::wstring text;
  const LayoutBox* box = nullptr;
  std::unique_ptr<TextGeometry> geometry = GeometryOf(input, text, &box);
  if (!geometry) return 0;
  RECT content = box->ContentRect();
  InputEditor& editor = renderer_.Editor();
  bool focused = editor.Focused() == &input;
  if (!InputEditor::IsTextArea(input))
    return geometry->PositionAt(0, point.x - content.left + (focused ? editor.ScrollX() : 0));
  int lineHeight = LineHeightOf(*box, renderer_.Fonts().Get(box->Box()));
  int y = point.y - content.top + (focused ? editor.ScrollY() : 0);
  size_t line = static_cast<size_t>(std::max(0, y) / lineHeight);
  return geometry->PositionAt(line, point.x - content.left);
}

void InputRouter::ScrollToCaret(Element& input) {
  std::wstring text;
  const LayoutBox* box = nullptr;
  std::unique_ptr<TextGeometry> geometry = GeometryOf(input, text, &box);
  if (!geometry) return;
  RECT content = box->ContentRect();
  int lineHeight = LineHeightOf(*box, renderer_.Fonts().Get(box->Box()));
  renderer_.Editor().KeepCaretVisible(*geometry, lineHeight, content.right - content.left, content.bottom - content.top);
}

void InputRouter::SetFocus(Element* element, POINT point) {
  InputEditor& editor = renderer_.Editor();
  Ref<Element> old(renderer_.Focused());
  bool text = element && InputEditor::IsTextInput(*element);
  if (element && element == old.Get()) {
    if (text) editor.Focus(element, CaretAt(*element, point));
    renderer_.RestartCaret();
    renderer_.InvalidateElement(*element);
    return;
  }
  if (old && old == listOwner_) CloseDropDown();
  editor.Focus(text ? element : nullptr, text ? CaretAt(*element, point) : 0);
  renderer_.SetFocused(element);
  if (old) {
    old->SetState(kStateFocus, false);
    view_.FireElementEvent(*old, ENGINE_EVENT_BLUR);
  }
  if (element) {
    element->SetState(kStateFocus, true);
    if (::GetFocus() != window_) ::SetFocus(window_);
    view_.FireElementEvent(*element, ENGINE_EVENT_FOCUS);
  }
}

bool InputRouter::MoveFocus(bool backwards) {
  const LayoutBox* root = renderer_.Layout();
  if (!root) return false;
  Element* next = FocusOrder::Next(*root, renderer_.Focused(), backwards);
  if (!next) return false;
  SetFocus(next, {0, 0});
  // Tabbing into a text control selects its text, as Windows' own edit boxes do.
  if (renderer_.Focused() == next && InputEditor::IsTextInput(*next)) {
    renderer_.Editor().SelectAll();
    ScrollToCaret(*next);
  }
  return true;
}

int InputRouter::ListRowAt(Element& select, POINT point) {
  const LayoutBox* root = renderer_.Layout();
  const LayoutBox* box = root ? root->Find(&select) : nullptr;
  if (!box) return -1;
  RECT content = box->ContentRect();
  if (!::PtInRect(&content, point)) return -1;
  int lineHeight = LineHeightOf(*box, renderer_.Fonts().Get(box->Box()));
  int row = FormControls::FirstShownRow(select) + (point.y - content.top) / lineHeight;
  return row < static_cast<int>(FormControls::Options(select).size()) ? row : -1;
}

void InputRouter::ChooseOption(Element& select, int index) {
  Ref<Element> keep(&select);
  if (FormControls::Choose(select, index)) view_.FireElementEvent(select, ENGINE_EVENT_CHANGE);
}

void InputRouter::OpenDropDown(Element& select) {
  CloseDropDown();
  const LayoutBox* root = renderer_.Layout();
  const LayoutBox* box = root ? root->Find(&select) : nullptr;
  if (!box || FormControls::IsDisabled(select)) return;
  std::vector<std::wstring> rows;
  for (Element* option : FormControls::Options(select)) rows.emplace_back(Trim(option->TextContent()));
  if (rows.empty()) return;
  RECT onScreen = box->rect;
  ::MapWindowPoints(window_, nullptr, reinterpret_cast<POINT*>(&onScreen), 2);
  FontEntry& font = renderer_.Fonts().Get(box->Box());
  listOwner_ = Ref<Element>(&select);
  DropDownList::Events events;
  events.chosen = [this](int index) {
    Ref<Element> select = listOwner_;
    CloseDropDown();
    if (select) ChooseOption(*select, index);
  };
  events.dismissed = [this] { CloseDropDown(); };
  list_ = std::make_unique<DropDownList>(window_, onScreen, std::move(rows), FormControls::SelectedIndex(select),
                                         font.font.Get(), LineHeightOf(*box, font) + 2 * kInputPadding,
                                         std::move(events));
  if (!list_->Window()) CloseDropDown();
}

void InputRouter::CloseDropDown() {
  // Taken out first: destroying the window may come back here.
  std::unique_ptr<DropDownList> list = std::move(list_);
  listOwner_ = nullptr;
}

bool InputRouter::OnButtonDown(POINT point) {
  swallowChar_ = false;
  if (list_) {
    // A click in the page while the list is open only closes the list.
    CloseDropDown();
    return true;
  }
  if (scroll_.OnButtonDown(point)) return true;  // a scroll bar's
  Ref<Element> target(renderer_.HitTest(point));
  SetFocus(target ? FocusOrder::FocusableFor(target.Get()) : nullptr, point);
  if (!target) return false;
  bool handled = TakesClicks(*target);
  for (Element* at = target.Get(); at; at = at->Parent()) at->SetState(kStateActive, true);
  pressed_ = target;
  handled |= view_.FireElementEvent(*target, ENGINE_EVENT_MOUSE_DOWN);
  if (Element* select = FormControls::EnclosingSelect(target.Get());
      select && FormControls::IsListBox(*select) && !FormControls::IsDisabled(*select)) {
    int row = ListRowAt(*select, point);
    if (row >= 0) ChooseOption(*select, row);
  }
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
  if (!pressed || !pressed->Contains(target.Get())) return handled;
  // A check box or radio button takes its new state before the page hears the click.
  bool toggled = FormControls::Activate(*target);
  handled |= view_.FireElementEvent(*target, ENGINE_EVENT_CLICK);
  if (toggled) view_.FireElementEvent(*target, ENGINE_EVENT_CHANGE);
  if (Element* select = FormControls::EnclosingSelect(target.Get());
      select && !FormControls::IsListBox(*select) && !view_.IsClosed())
    OpenDropDown(*select);
  return handled;
}

bool InputRouter::OnKeyDown(UINT key, bool system) {
  swallowChar_ = false;
  UINT modifiers = ModifierState();
  if (list_ && list_->OnKey(key)) return true;
  Ref<Element> focused(renderer_.Focused());
  Element* target = focused.Get();
  if (!target) {
    Document* document = view_.CurrentDocument();
    if (!document) return false;
    target = KeyTarget(document->Root());
  }
  Ref<Element> keepTarget(target);
  View::KeyInfo info{key, modifiers, false};
  bool handled = view_.FireElementEvent(*target, ENGINE_EVENT_KEY_DOWN, &info);
  if (info.defaultPrevented) {
    swallowChar_ = true;
    return true;
  }
  if (view_.IsClosed() || renderer_.Focused() != focused.Get()) return true;  // a handler moved the focus
  if (key == VK_TAB && !(modifiers & (ENGINE_KEY_CONTROL | ENGINE_KEY_ALT))) {
    return MoveFocus((modifiers & ENGINE_KEY_SHIFT) != 0) || handled;
  }
  if (focused && ControlKey(*focused, key, modifiers)) return true;
  // Keys no control took may scroll the page (what was clicked last, or what is under the mouse).
  if (!(modifiers & (ENGINE_KEY_CONTROL | ENGINE_KEY_ALT)) && scroll_.OnKey(key)) return true;
  // Keys with Alt that nobody took stay the window's (its menu, Alt+F4).
  return system ? false : (handled || focused);
}

bool InputRouter::ControlKey(Element& focused, UINT key, UINT modifiers) {
  if (InputEditor::IsTextInput(focused)) return TextKey(focused, key, modifiers);
  if (FormControls::IsSelect(focused)) return SelectKey(focused, key, modifiers);
  if (FormControls::IsCheckable(focused) && key == VK_SPACE && !modifiers) {
    if (FormControls::Activate(focused)) {
      view_.FireElementEvent(focused, ENGINE_EVENT_CLICK);
      view_.FireElementEvent(focused, ENGINE_EVENT_CHANGE);
    }
    return true;
  }
  if (IsButtonLike(focused) && (key == VK_SPACE || key == VK_RETURN) && !modifiers) {
    view_.FireElementEvent(focused, ENGINE_EVENT_CLICK);
    return true;
  }
  return false;
}

bool InputRouter::TextKey(Element& focused, UINT key, UINT modifiers) {
  InputEditor& editor = renderer_.Editor();
  std::wstring text;
  const LayoutBox* box = nullptr;
  std::unique_ptr<TextGeometry> geometry = GeometryOf(focused, text, &box);
  int pageLines = 1;
  if (box) {
    RECT content = box->ContentRect();
    pageLines = std::max(1, static_cast<int>(content.bottom - content.top) /
                                LineHeightOf(*box, renderer_.Fonts().Get(box->Box())));
  }
  bool changed = false;
  bool used = editor.OnKey(key, (modifiers & ENGINE_KEY_SHIFT) != 0, (modifiers & ENGINE_KEY_CONTROL) != 0, window_,
                           geometry.get(), pageLines, changed);
  if (!used) return false;
  ScrollToCaret(focused);
  renderer_.RestartCaret();
  renderer_.InvalidateElement(focused);
  if (changed) view_.FireElementEvent(focused, ENGINE_EVENT_CHANGE);
  return true;
}

bool InputRouter::SelectKey(Element& select, UINT key, UINT modifiers) {
  if (FormControls::IsDisabled(select)) return false;
  bool listBox = FormControls::IsListBox(select);
  bool alt = (modifiers & ENGINE_KEY_ALT) != 0;
  if (!listBox && (key == VK_F4 || (alt && (key == VK_DOWN || key == VK_UP)) || (key == VK_SPACE && !modifiers))) {
    OpenDropDown(select);
    return true;
  }
  int count = static_cast<int>(FormControls::Options(select).size());
  if (count == 0 || alt) return false;
  int current = FormControls::SelectedIndex(select);
  int page = listBox ? FormControls::VisibleRows(select) : 1;
  int next = current;
  switch (key) {
    case VK_UP: next = current - 1; break;
    case VK_DOWN: next = current + 1; break;
    case VK_PRIOR: next = current - page; break;
    case VK_NEXT: next = current + page; break;
    case VK_HOME: next = 0; break;
    case VK_END: next = count - 1; break;
    default: return false;
  }
  ChooseOption(select, std::clamp(next, 0, count - 1));
  renderer_.InvalidateElement(select);
  return true;
}

bool InputRouter::OnChar(wchar_t character) {
  if (std::exchange(swallowChar_, false)) return true;
  Element* focused = renderer_.Editor().Focused();
  if (!focused) return false;
  Ref<Element> keep(focused);
  if (renderer_.Editor().OnChar(character)) {
    ScrollToCaret(*focused);
    renderer_.RestartCaret();
    renderer_.InvalidateElement(*focused);
    view_.FireElementEvent(*focused, ENGINE_EVENT_CHANGE);
  }
  return true;
}

}  // namespace htmlengine
