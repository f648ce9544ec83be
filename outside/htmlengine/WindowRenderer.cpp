#include "outside/htmlengine/WindowRenderer.h"

#include <algorithm>
#include <functional>

#include "outside/htmlengine/BoxPainter.h"
#include "outside/htmlengine/FormControls.h"
#include "outside/htmlengine/LayoutConstants.h"
#include "outside/htmlengine/LayoutEngine.h"
#include "outside/htmlengine/ScrollGeometry.h"
#include "outside/htmlengine/View.h"
#include "shared/Holders.h"

namespace htmlengine {
WindowRenderer::WindowRenderer(View& view, HWND window)
    : view_(view), window_(window), updateMessage_(::RegisterWindowMessageW(kUpdateMessageName)) {}

WindowRenderer::~WindowRenderer() { ::KillTimer(window_, kCaretTimerId); }

void WindowRenderer::AttachDocument(Document& document) {
  SetFocused(nullptr);
  editor_.Focus(nullptr, 0);
  layout_.reset();
  images_ = std::make_unique<ImageCache>([this](const std::wstring& url) { return view_.LoadResource(url); });
  document.SetChangeListener([this] { ScheduleUpdate(); });
  dirty_ = true;
  ::InvalidateRect(window_, nullptr, FALSE);
}

void WindowRenderer::DetachDocument() {
  SetFocused(nullptr);
  editor_.Focus(nullptr, 0);
  layout_.reset();
  images_.reset();
  dirty_ = true;
}

void WindowRenderer::ScheduleUpdate() {
  dirty_ = true;
  if (updatePosted_) return;
  updatePosted_ = ::PostMessageW(window_, updateMessage_, 0, 0) != FALSE;
}

const LayoutBox* WindowRenderer::Layout() {
  // A paint or a click may come before the posted update: it is done now, damage
  // included, so nothing changed is left unpainted outside the area being painted.
  if (dirty_) Update();
  return layout_.get();
}

Element* WindowRenderer::HitTest(POINT point) {
  const LayoutBox* root = Layout();
  return root ? root->HitTest(point) : nullptr;
}

void WindowRenderer::Relayout() {
  dirty_ = false;
  Document* document = view_.CurrentDocument();
  if (!document) {
    layout_.reset();
    return;
  }
  RECT client{};
  ::GetClientRect(window_, &client);
  LayoutEngine engine(fonts_, images_.get(), document->Url());
  layout_ = engine.Layout(document->Root(), client.right, client.bottom);
}

WindowRenderer::PaintRecords WindowRenderer::Records() const {
  PaintRecords records;
  if (!layout_) return records;
  std::function<void(const LayoutBox&)> visit = [&](const LayoutBox& box) {
    if (!box.style) return;
    PaintRecord record{box.rect, box.style.get(), 0};
    std::hash<std::wstring> hash;
    for (const auto& run : box.runs) {
      ::UnionRect(&record.extent, &record.extent, &run.rect);
      record.content = record.content * 31 + hash(run.text) + static_cast<size_t>(run.rect.left) * 7 +
                       static_cast<size_t>(run.rect.top) * 13 + reinterpret_cast<size_t>(run.font) + run.color;
    }
    for (const auto& decoration : box.decorations) {
      ::UnionRect(&record.extent, &record.extent, &decoration.rect);
      record.content = record.content * 31 + static_cast<size_t>(decoration.rect.left) * 7 +
                       static_cast<size_t>(decoration.rect.right) * 11 + reinterpret_cast<size_t>(decoration.style.get());
    }
    record.content = record.content * 31 + reinterpret_cast<size_t>(box.image) + reinterpret_cast<size_t>(box.background);
    record.content = record.content * 31 + static_cast<size_t>(box.scroll.offset.y) * 3 + static_cast<size_t>(box.scroll.offset.x);
    if (box.kind == BoxKind::Input)
      record.content = (record.content * 31 + hash(InputEditor::ShownText(*box.element))) * 31 +
                       static_cast<size_t>(FormControls::SelectedIndex(*box.element) + 1);
    records[box.element.Get()].push_back(record);
    for (const auto& child : box.children) visit(*child);
  };
  visit(*layout_);
  return records;
}

void WindowRenderer::Update() {
  if (!dirty_) return;
  PaintRecords before = Records();
  Relayout();
  PaintRecords after = Records();
  ludorax::UniqueRegion damage(::CreateRectRgn(0, 0, 0, 0));
  auto add = [&](const RECT& r) {
    ludorax::UniqueRegion part(::CreateRectRgnIndirect(&r));
    ::CombineRgn(damage.Get(), damage.Get(), part.Get(), RGN_OR);
  };
  auto same = [](const std::vector<PaintRecord>& a, const std::vector<PaintRecord>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
      if (!::EqualRect(&a[i].extent, &b[i].extent) || a[i].style != b[i].style || a[i].content != b[i].content) return false;
    return true;
  };
  for (const auto& [element, records] : before) {
    auto it = after.find(element);
    if (it != after.end() && same(records, it->second)) continue;
    for (const auto& r : records) add(r.extent);
  }
  for (const auto& [element, records] : after) {
    auto it = before.find(element);
    if (it != before.end() && same(records, it->second)) continue;
    for (const auto& r : records) add(r.extent);
  }
  ::InvalidateRgn(window_, damage.Get(), FALSE);
}

void WindowRenderer::InvalidateElement(const Element& element) {
  const LayoutBox* root = Layout();
  if (!root) return;
  if (const LayoutBox* box = root->Find(&element)) ::InvalidateRect(window_, &box->rect, FALSE);
}

std::vector<LayoutBox*> WindowRenderer::ScrollersAt(POINT point) {
  std::vector<LayoutBox*> out;
  if (Layout()) layout_->ScrollersAt(point, out);
  return out;
}

LayoutBox* WindowRenderer::ScrollerOf(const Element& element) {
  LayoutBox* box = Layout() ? layout_->Find(&element) : nullptr;
  return box && box->Scrolls() ? box : nullptr;
}

bool WindowRenderer::ScrollTo(LayoutBox& box, POINT offset) {
  offset.x = std::clamp<LONG>(offset.x, 0, ScrollGeometry::MaxOffset(box, ScrollAxis::X));
  offset.y = std::clamp<LONG>(offset.y, 0, ScrollGeometry::MaxOffset(box, ScrollAxis::Y));
  POINT old = box.scroll.offset;
  if (offset.x == old.x && offset.y == old.y) return false;
  box.ShiftContent(old.x - offset.x, old.y - offset.y);
  box.scroll.offset = offset;
  // Kept by the element, so that the next layout scrolls the content the same way.
  box.element->SetScrollPosition(offset);
  ::InvalidateRect(window_, &box.rect, FALSE);
  return true;
}

void WindowRenderer::SetFocused(Element* element) {
  focused_ = Ref<Element>(element);
  RestartCaret();
}

void WindowRenderer::SetWindowFocused(bool focused) {
  windowFocused_ = focused;
  RestartCaret();
  if (Element* element = focused_.Get()) InvalidateElement(*element);
}

void WindowRenderer::RestartCaret() {
  caretShown_ = true;
  UINT blink = ::GetCaretBlinkTime();
  if (editor_.Focused() && windowFocused_ && blink && blink != INFINITE)
    ::SetTimer(window_, kCaretTimerId, blink, nullptr);
  else
    ::KillTimer(window_, kCaretTimerId);
}

void WindowRenderer::BlinkCaret() {
  Element* element = editor_.Focused();
  if (!element || !windowFocused_) {
    ::KillTimer(window_, kCaretTimerId);
    caretShown_ = true;
    return;
  }
  caretShown_ = !caretShown_;
  InvalidateElement(*element);
}

void WindowRenderer::Paint() {
  // Laid out before BeginPaint: the damage of a pending update joins the area this paint
  // takes, where invalidated during it, it asked for a second paint of the same pixels.
  const LayoutBox* root = Layout();
  ludorax::PaintDc paint(window_);
  RECT area = paint.Info().rcPaint;
  int width = area.right - area.left, height = area.bottom - area.top;
  if (width <= 0 || height <= 0) return;
  if (!painted_) {
    // The first paint draws straight onto the window: none of it is on the screen yet, so
    // nothing can flicker, and a fresh off-screen picture of the whole window costs about
    // as much again as the drawing (its memory is touched for the first time).
    painted_ = true;
    Draw(paint.Get(), area, root);
    return;
  }
  // Drawn off screen, then put on the window in one copy: no flicker.
  ludorax::UniqueMemoryDc buffer(::CreateCompatibleDC(paint.Get()));
  ludorax::UniqueBitmap bitmap(::CreateCompatibleBitmap(paint.Get(), width, height));
  if (!buffer || !bitmap) return;
  ludorax::SelectedObject selected(buffer.Get(), bitmap.Get());
  ::SetViewportOrgEx(buffer.Get(), -area.left, -area.top, nullptr);
  Draw(buffer.Get(), area, root);
  ::BitBlt(paint.Get(), area.left, area.top, width, height, buffer.Get(), area.left, area.top, SRCCOPY);
}

void WindowRenderer::Draw(HDC dc, const RECT& area, const LayoutBox* root) {
  ::SetDCBrushColor(dc, RGB(255, 255, 255));
  ::FillRect(dc, &area, static_cast<HBRUSH>(::GetStockObject(DC_BRUSH)));
  if (root) {
    BoxPainter painter(dc, fonts_, editor_, windowFocused_ && caretShown_, focused_.Get(), windowFocused_);
    painter.Paint(*root, area);
  }
}

bool WindowRenderer::HandleMessage(UINT msg, WPARAM, LPARAM, LRESULT& result) {
  result = 0;
  if (msg == updateMessage_) {
    updatePosted_ = false;
    Update();
    return true;
  }
  switch (msg) {
    case WM_PAINT: Paint(); return true;
    case WM_ERASEBKGND: result = 1; return true;  // the paint covers every pixel
    case WM_SIZE:
      dirty_ = true;
      Update();
      return false;  // the window's own handling (its region) goes on
    default: return false;
  }
}

}  // namespace htmlengine
