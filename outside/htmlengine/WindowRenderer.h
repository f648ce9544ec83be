// Shows one window's document: lays it out at the client size, paints it on WM_PAINT
// (double-buffered from the second paint on), and after a change of the tree lays out
// again and invalidates only the area whose drawing changed.
#pragma once

#include <windows.h>

#include <map>
#include <memory>
#include <vector>

#include "outside/htmlengine/FontCache.h"
#include "outside/htmlengine/ImageCache.h"
#include "outside/htmlengine/InputEditor.h"
#include "outside/htmlengine/LayoutBox.h"

namespace htmlengine {

class View;

class WindowRenderer {
 public:
  WindowRenderer(View& view, HWND window);
  ~WindowRenderer();
  WindowRenderer(const WindowRenderer&) = delete;
  WindowRenderer& operator=(const WindowRenderer&) = delete;

  // A new document is shown: everything is laid out and painted again.
  void AttachDocument(Document& document);
  void DetachDocument();

  // WM_PAINT, WM_ERASEBKGND, WM_SIZE and the update message; true when handled.
  bool HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);

  // The layout, brought up to date first.
  const LayoutBox* Layout();
  Element* HitTest(POINT point);
  FontCache& Fonts() { return fonts_; }
  InputEditor& Editor() { return editor_; }
  // The element with the keyboard focus (any control; the editor has text controls).
  Element* Focused() const { return focused_.Get(); }
  void SetFocused(Element* element);
  void SetWindowFocused(bool focused);
  // The caret shows at once and blinks from there while a text control has the focus.
  void RestartCaret();
  // The blink timer's tick.
  void BlinkCaret();
  void InvalidateElement(const Element& element);

  // The boxes that scroll their content at a point, outermost first.
  std::vector<LayoutBox*> ScrollersAt(POINT point);
  // The element's box when its content scrolls, or null.
  LayoutBox* ScrollerOf(const Element& element);
  // Scrolls a box's content to an offset (held within its range) at once, without
  // laying out again, and repaints the box; false when nothing moved.
  bool ScrollTo(LayoutBox& box, POINT offset);

 private:
  struct PaintRecord {
    RECT extent;
    const void* style;
    size_t content;  // a digest of the text, picture and input state
  };
  using PaintRecords = std::map<const Element*, std::vector<PaintRecord>>;

  void ScheduleUpdate();
  // Lays out again and invalidates what draws differently.
  void Update();
  void Relayout();
  void Paint();
  // White, then the document, on a DC whose drawing covers `area`.
  void Draw(HDC dc, const RECT& area, const LayoutBox* root);
  PaintRecords Records() const;

  View& view_;
  HWND window_;
  UINT updateMessage_;
  bool updatePosted_ = false;
  bool dirty_ = true;
  bool windowFocused_ = false;
  bool caretShown_ = true;
  bool painted_ = false;  // the window has had its first paint
  Ref<Element> focused_;
  FontCache fonts_;
  std::unique_ptr<ImageCache> images_;
  InputEditor editor_;
  std::unique_ptr<LayoutBox> layout_;
};

}  // namespace htmlengine
