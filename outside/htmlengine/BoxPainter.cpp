#include "outside/htmlengine/BoxPainter.h"

#include <cmath>
#include <utility>

#include "outside/htmlengine/DecodedImage.h"
#include <algorithm>

#include "outside/htmlengine/ElementValue.h"
#include "outside/htmlengine/FormControls.h"
#include "outside/htmlengine/LayoutConstants.h"
#include "outside/htmlengine/RoundedCorners.h"
#include "outside/htmlengine/ScrollGeometry.h"
#include "outside/htmlengine/TextConvert.h"
#include "outside/htmlengine/TextGeometry.h"

namespace htmlengine {
namespace {

bool Intersects(const RECT& a, const RECT& b) {
  RECT out;
  return ::IntersectRect(&out, &a, &b) != FALSE;
}

// The drawn extent of a box: its own rectangle, its text (which may run over) and
// its inline elements' backgrounds.
RECT Extent(const LayoutBox& box) {
  RECT extent = box.rect;
  for (const auto& run : box.runs) ::UnionRect(&extent, &extent, &run.rect);
  for (const auto& decoration : box.decorations) ::UnionRect(&extent, &extent, &decoration.rect);
  return extent;
}

// Restores the clip region (and the rest of the DC's state) at the end of a scope.
class SavedDc {
 public:
  explicit SavedDc(HDC dc) : dc_(dc), saved_(::SaveDC(dc)) {}
  ~SavedDc() { ::RestoreDC(dc_, saved_); }
  SavedDc(const SavedDc&) = delete;
  SavedDc& operator=(const SavedDc&) = delete;

 private:
  HDC dc_;
  int saved_;
};

}  // namespace

BoxPainter::BoxPainter(HDC dc, FontCache& fonts, const InputEditor& editor, bool showCaret, const Element* focused,
                       bool showFocus)
    : dc_(dc),
      fonts_(fonts),
      editor_(editor),
      showCaret_(showCaret),
      focused_(focused),
      showFocus_(showFocus),
      imageDc_(::CreateCompatibleDC(dc)) {}

void BoxPainter::Paint(const LayoutBox& root, const RECT& clip) {
  ::SetBkMode(dc_, TRANSPARENT);
  PaintBox(root, clip);
}

void BoxPainter::Fill(const RECT& rect, COLORREF color) {
  ::SetDCBrushColor(dc_, color);
  ::FillRect(dc_, &rect, static_cast<HBRUSH>(::GetStockObject(DC_BRUSH)));
}

void BoxPainter::PaintBox(const LayoutBox& box, const RECT& clip) {
  if (!box.style) return;  // an out-of-flow slot never placed
  float opacity = box.Box().opacity;
  if (opacity >= 1) {
    PaintOpaque(box, clip);
    return;
  }
  if (opacity <= 0) return;
  // The box and its content are drawn as one picture over what lies beneath, and
  // that picture is blended in: what they cover of each other stays covered.
  RECT area;
  RECT reach = Reach(box);
  if (!::IntersectRect(&area, &reach, &clip)) return;
  int width = area.right - area.left, height = area.bottom - area.top;
  ludorax::UniqueMemoryDc layer(::CreateCompatibleDC(dc_));
  ludorax::UniqueBitmap bitmap(::CreateCompatibleBitmap(dc_, width, height));
  if (!layer || !bitmap) return;
  ludorax::SelectedObject selected(layer.Get(), bitmap.Get());
  ::SetViewportOrgEx(layer.Get(), -area.left, -area.top, nullptr);
  ::SetBkMode(layer.Get(), TRANSPARENT);
  ::BitBlt(layer.Get(), area.left, area.top, width, height, dc_, area.left, area.top, SRCCOPY);
  HDC target = std::exchange(dc_, layer.Get());
  PaintOpaque(box, area);
  dc_ = target;
  BLENDFUNCTION blend{AC_SRC_OVER, 0, static_cast<BYTE>(std::lround(opacity * 255)), 0};
  ::AlphaBlend(dc_, area.left, area.top, width, height, layer.Get(), area.left, area.top, width, height, blend);
}

void BoxPainter::PaintOpaque(const LayoutBox& box, const RECT& clip) {
  const BoxStyle& s = box.Box();
  if (!s.hidden && Intersects(Extent(box), clip)) {
    RoundedCorners corners(s, box.rect);
    if (corners.Any()) {
      PaintRounded(box, corners);
    } else {
      if (s.backgroundColor) Fill(box.rect, *s.backgroundColor);
      if (box.background) PaintBackgroundImage(s, *box.background, box.PaddingRect());
      PaintBorders(s, box.rect, true, true);
    }
    if (box.kind == BoxKind::Image && box.image) {
      RECT content = box.ContentRect();
      PaintImage(*box.image, content, 0, 0, box.image->Width(), box.image->Height());
    } else if (box.kind == BoxKind::Input) {
      PaintInput(box);
    }
    for (const auto& decoration : box.decorations)
      if (Intersects(decoration.rect, clip)) PaintDecoration(decoration);
    for (const auto& run : box.runs) {
      if (!Intersects(run.rect, clip)) continue;
      ludorax::SelectedObject font(dc_, run.font->font.Get());
      ::SetTextColor(dc_, run.color);
      ::ExtTextOutW(dc_, run.rect.left, run.baseline, 0, nullptr, run.text.data(), static_cast<UINT>(run.text.size()), nullptr);
    }
  }
  std::vector<const LayoutBox*> order = box.PaintOrder();
  if (s.clipsOverflow) {
    {
      SavedDc saved(dc_);
      RECT inner = box.ClientRect();
      ::IntersectClipRect(dc_, inner.left, inner.top, inner.right, inner.bottom);
      RECT narrowed;
      if (::IntersectRect(&narrowed, &clip, &inner))
        for (const LayoutBox* child : order) PaintBox(*child, narrowed);
    }
    if (!s.hidden && box.Scrolls()) PaintScrollBars(box);
    return;
  }
  for (const LayoutBox* child : order) PaintBox(*child, clip);
}

void BoxPainter::PaintScrollBars(const LayoutBox& box) {
  for (ScrollAxis axis : {ScrollAxis::Y, ScrollAxis::X}) {
    if (!ScrollGeometry::HasBar(box, axis)) continue;
    Fill(ScrollGeometry::Track(box, axis), kScrollTrackColor);
    RECT thumb = ScrollGeometry::Thumb(box, axis);
    if (!::IsRectEmpty(&thumb)) Fill(thumb, kScrollThumbColor);
  }
  // The corner where two bars meet.
  if (box.scroll.barWidth && box.scroll.barHeight) {
    RECT padding = box.PaddingRect(), client = box.ClientRect();
    Fill({client.right, client.bottom, padding.right, padding.bottom}, kScrollTrackColor);
  }
}

void BoxPainter::PaintRounded(const LayoutBox& box, const RoundedCorners& corners) {
  const BoxStyle& s = box.Box();
  if (s.backgroundColor || box.background) {
    ludorax::UniqueRegion outer = corners.Outer();
    if (s.backgroundColor) {
      ::SetDCBrushColor(dc_, *s.backgroundColor);
      ::FillRgn(dc_, outer.Get(), static_cast<HBRUSH>(::GetStockObject(DC_BRUSH)));
    }
    if (box.background) {
      // A clip region is in device units: moved by the DC's origin.
      SavedDc saved(dc_);
      POINT origin{};
      ::GetViewportOrgEx(dc_, &origin);
      ::OffsetRgn(outer.Get(), origin.x, origin.y);
      ::ExtSelectClipRgn(dc_, outer.Get(), RGN_AND);
      PaintBackgroundImage(s, *box.background, box.PaddingRect());
    }
  }
  for (int side = 0; side < 4; ++side) {
    const int widths[4] = {s.border.top, s.border.right, s.border.bottom, s.border.left};
    if (widths[side] <= 0) continue;
    ludorax::UniqueRegion part = corners.Side(side);
    ::SetDCBrushColor(dc_, s.borderColor[side]);
    ::FillRgn(dc_, part.Get(), static_cast<HBRUSH>(::GetStockObject(DC_BRUSH)));
  }
}

// What a box and everything inside it may draw on: its own extent and, where it
// does not clip them, its children's.
RECT BoxPainter::Reach(const LayoutBox& box) {
  RECT reach = Extent(box);
  if (box.Box().clipsOverflow) return reach;
  for (const auto& child : box.children)
    if (child->style) {
      RECT inner = Reach(*child);
      ::UnionRect(&reach, &reach, &inner);
    }
  return reach;
}

void BoxPainter::PaintBorders(const BoxStyle& s, const RECT& r, bool left, bool right) {
  if (s.border.top) Fill({r.left, r.top, r.right, r.top + s.border.top}, s.borderColor[0]);
  if (s.border.right && right) Fill({r.right - s.border.right, r.top, r.right, r.bottom}, s.borderColor[1]);
  if (s.border.bottom) Fill({r.left, r.bottom - s.border.bottom, r.right, r.bottom}, s.borderColor[2]);
  if (s.border.left && left) Fill({r.left, r.top, r.left + s.border.left, r.bottom}, s.borderColor[3]);
}

void BoxPainter::PaintDecoration(const InlineDecoration& decoration) {
  const BoxStyle& s = decoration.Box();
  if (s.backgroundColor) Fill(decoration.rect, *s.backgroundColor);
  if (decoration.background) PaintBackgroundImage(s, *decoration.background, decoration.PaddingRect());
  PaintBorders(s, decoration.rect, decoration.first, decoration.last);
}

void BoxPainter::PaintImage(const DecodedImage& image, const RECT& target, int sourceX, int sourceY, int width,
                            int height) {
  if (width <= 0 || height <= 0 || target.right <= target.left || target.bottom <= target.top) return;
  ludorax::SelectedObject bitmap(imageDc_.Get(), image.Bitmap());
  BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  ::AlphaBlend(dc_, target.left, target.top, target.right - target.left, target.bottom - target.top, imageDc_.Get(),
               sourceX, sourceY, width, height, blend);
}

void BoxPainter::PaintBackgroundImage(const BoxStyle& s, const DecodedImage& image, const RECT& area) {
  int w = image.Width(), h = image.Height();
  if (w <= 0 || h <= 0) return;
  int areaW = area.right - area.left, areaH = area.bottom - area.top;
  // Percentages place the picture's point on the area's point (sprites use pixel offsets).
  long long x = static_cast<long long>(area.left) + s.backgroundX.Resolve(areaW - w);
  long long y = static_cast<long long>(area.top) + s.backgroundY.Resolve(areaH - h);
  SavedDc saved(dc_);
  ::IntersectClipRect(dc_, area.left, area.top, area.right, area.bottom);
  RECT visible{};
  if (::GetClipBox(dc_, &visible) == NULLREGION || ::IsRectEmpty(&visible)) return;
  // Tiles start at the last one at or before the visible edge, however far away the
  // position puts the first: only visible tiles are drawn.
  auto firstTile = [](long long origin, long long edge, long long step) {
    long long k = (edge - origin) / step;
    if ((edge - origin) % step < 0) --k;
    return origin + k * step;
  };
  long long startX = s.repeatX ? firstTile(x, visible.left, w) : x;
  long long startY = s.repeatY ? firstTile(y, visible.top, h) : y;
  for (long long ty = startY; ty < visible.bottom; ty += h) {
    if (ty + h > visible.top) {
      for (long long tx = startX; tx < visible.right; tx += w) {
        if (tx + w > visible.left)
          PaintImage(image, {static_cast<LONG>(tx), static_cast<LONG>(ty), static_cast<LONG>(tx + w), static_cast<LONG>(ty + h)},
                     0, 0, w, h);
        if (!s.repeatX) break;
      }
    }
    if (!s.repeatY) break;
  }
}

void BoxPainter::PaintInput(const LayoutBox& box) {
  Element& element = *box.element;
  if (FormControls::IsCheckable(element)) PaintCheckable(box);
  else if (FormControls::IsListBox(element)) PaintListBox(box);
  else if (FormControls::IsSelect(element)) PaintDropDown(box);
  else if (InputEditor::IsTextInput(element)) PaintText(box);
  if (&element == focused_ && !InputEditor::IsTextInput(element) && showFocus_) {
    RECT ring = box.rect;
    ::InflateRect(&ring, kFocusRingGap, kFocusRingGap);
    ::DrawFocusRect(dc_, &ring);
  }
}

void BoxPainter::PaintCheckable(const LayoutBox& box) {
  Element& element = *box.element;
  RECT content = box.ContentRect();
  int size = std::min({static_cast<int>(content.right - content.left), static_cast<int>(content.bottom - content.top),
                       kCheckBoxSize});
  if (size <= 2) return;
  RECT mark{content.left, content.top + (content.bottom - content.top - size) / 2, 0, 0};
  mark.right = mark.left + size;
  mark.bottom = mark.top + size;
  bool disabled = FormControls::IsDisabled(element);
  COLORREF frame = disabled ? kControlDisabledColor : kControlFrameColor;
  COLORREF ink = disabled ? kControlDisabledColor : box.Box().color.value_or(RGB(0, 0, 0));
  ludorax::UniquePen pen(::CreatePen(PS_SOLID, 1, frame));
  ludorax::SelectedObject selectedPen(dc_, pen.Get());
  ludorax::SelectedObject brush(dc_, ::GetStockObject(WHITE_BRUSH));
  if (FormControls::IsRadio(element)) {
    ::Ellipse(dc_, mark.left, mark.top, mark.right, mark.bottom);
    if (FormControls::IsChecked(element)) {
      ludorax::UniqueBrush dot(::CreateSolidBrush(ink));
      ludorax::UniquePen dotPen(::CreatePen(PS_SOLID, 1, ink));
      ludorax::SelectedObject dotBrush(dc_, dot.Get());
      ludorax::SelectedObject dotOutline(dc_, dotPen.Get());
      int inset = size / 4 + 1;
      ::Ellipse(dc_, mark.left + inset, mark.top + inset, mark.right - inset, mark.bottom - inset);
    }
    return;
  }
  ::Rectangle(dc_, mark.left, mark.top, mark.right, mark.bottom);
  if (!FormControls::IsChecked(element)) return;
  // A tick: down from the left to the lower middle, then up to the right, two pixels thick.
  ludorax::UniquePen tick(::CreatePen(PS_SOLID, 2, ink));
  ludorax::SelectedObject tickPen(dc_, tick.Get());
  POINT points[] = {{mark.left + size / 4, mark.top + size / 2},
                    {mark.left + size / 2 - 1, mark.bottom - size / 4 - 1},
                    {mark.right - size / 4, mark.top + size / 4}};
  ::Polyline(dc_, points, 3);
}

void BoxPainter::PaintDropDown(const LayoutBox& box) {
  Element& element = *box.element;
  RECT content = box.ContentRect();
  FontEntry& font = fonts_.Get(box.Box());
  int arrowLeft = std::max<int>(content.left, content.right - kDropArrowWidth);
  std::wstring shown;
  if (Element* option = ElementValue::SelectedOption(element)) shown = std::wstring(Trim(option->TextContent()));
  {
    SavedDc saved(dc_);
    ::IntersectClipRect(dc_, content.left, content.top, arrowLeft, content.bottom);
    ludorax::SelectedObject selected(dc_, font.font.Get());
    ::SetTextColor(dc_, FormControls::IsDisabled(element) ? kControlDisabledColor
                                                            : box.Box().color.value_or(RGB(0, 0, 0)));
    int textTop = content.top + (content.bottom - content.top - font.height) / 2;
    ::ExtTextOutW(dc_, content.left, textTop, 0, nullptr, shown.data(), static_cast<UINT>(shown.size()), nullptr);
  }
  // The arrow: a small solid triangle pointing down, in the middle of its strip.
  int middleX = (arrowLeft + content.right) / 2, middleY = (content.top + content.bottom) / 2;
  int half = std::max(2, std::min<int>(kDropArrowWidth / 4, (content.bottom - content.top) / 3));
  ludorax::UniqueBrush fill(::CreateSolidBrush(kControlFrameColor));
  ludorax::UniquePen outline(::CreatePen(PS_SOLID, 1, kControlFrameColor));
  ludorax::SelectedObject brush(dc_, fill.Get());
  ludorax::SelectedObject pen(dc_, outline.Get());
  POINT arrow[] = {{middleX - half, middleY - half / 2}, {middleX + half, middleY - half / 2}, {middleX, middleY + half / 2 + 1}};
  ::Polygon(dc_, arrow, 3);
}

void BoxPainter::PaintListBox(const LayoutBox& box) {
  Element& element = *box.element;
  RECT content = box.ContentRect();
  FontEntry& font = fonts_.Get(box.Box());
  int rowHeight = std::max({font.height, box.Box().lineHeight, 1});
  std::vector<Element*> options = FormControls::Options(element);
  int selected = FormControls::SelectedIndex(element);
  SavedDc saved(dc_);
  ::IntersectClipRect(dc_, content.left, content.top, content.right, content.bottom);
  ludorax::SelectedObject selectedFont(dc_, font.font.Get());
  int first = FormControls::FirstShownRow(element);
  for (int row = first; row < static_cast<int>(options.size()); ++row) {
    int top = content.top + (row - first) * rowHeight;
    if (top >= content.bottom) break;
    RECT line{content.left, top, content.right, top + rowHeight};
    bool chosen = row == selected;
    if (chosen) Fill(line, ::GetSysColor(COLOR_HIGHLIGHT));
    ::SetTextColor(dc_, chosen ? ::GetSysColor(COLOR_HIGHLIGHTTEXT) : box.Box().color.value_or(RGB(0, 0, 0)));
    std::wstring label(Trim(options[static_cast<size_t>(row)]->TextContent()));
    ::ExtTextOutW(dc_, line.left + kInputPadding, top + (rowHeight - font.height) / 2, 0, nullptr, label.data(),
                  static_cast<UINT>(label.size()), nullptr);
  }
}

void BoxPainter::PaintText(const LayoutBox& box) {
  Element& element = *box.element;
  std::wstring shown = InputEditor::ShownText(element);
  FontEntry& font = fonts_.Get(box.Box());
  RECT content = box.ContentRect();
  bool multiLine = InputEditor::IsTextArea(element);
  bool focused = editor_.Focused() == &element;
  TextGeometry geometry(fonts_, font, shown, multiLine ? std::max<int>(content.right - content.left, 1) : -1);
  int lineHeight = std::max({font.height, box.Box().lineHeight, 1});
  int scrollX = focused ? editor_.ScrollX() : 0, scrollY = focused ? editor_.ScrollY() : 0;
  // A single line sits in the middle of the box; a text area's lines start at the top.
  int firstTop = multiLine ? content.top - scrollY : content.top + (content.bottom - content.top - font.height) / 2;
  SavedDc saved(dc_);
  ::IntersectClipRect(dc_, content.left, content.top, content.right, content.bottom);
  ludorax::SelectedObject selected(dc_, font.font.Get());
  COLORREF ink = box.Box().color.value_or(RGB(0, 0, 0));
  ::SetTextColor(dc_, ink);
  const auto& lines = geometry.Lines();
  // Only the lines in view are drawn: a long value costs its measuring, not its drawing.
  size_t first = multiLine ? static_cast<size_t>(std::max(0, scrollY / lineHeight)) : 0;
  for (size_t i = first; i < lines.size(); ++i) {
    int top = firstTop + static_cast<int>(i) * lineHeight;
    if (top >= content.bottom) break;
    const TextGeometry::Line& line = lines[i];
    int left = content.left - scrollX;
    if (focused && editor_.SelectionStart() != editor_.SelectionEnd()) {
      size_t from = std::clamp(editor_.SelectionStart(), line.start, line.start + line.length);
      size_t to = std::clamp(editor_.SelectionEnd(), line.start, line.start + line.length);
      // A selection that goes on past the line's end shows the break as a little more.
      size_t end = line.start + line.length;
      int extra = multiLine && editor_.SelectionStart() <= end && editor_.SelectionEnd() > end ? kSelectedBreakWidth : 0;
      if (from < to || extra)
        Fill({left + geometry.XOn(i, from), top, left + geometry.XOn(i, to) + extra, top + font.height},
             ::GetSysColor(COLOR_HIGHLIGHT));
    }
    ::ExtTextOutW(dc_, left, top, 0, nullptr, shown.data() + line.start, static_cast<UINT>(line.length), nullptr);
  }
  if (focused && showCaret_) {
    size_t caretLine = geometry.LineOf(editor_.Caret());
    int top = firstTop + static_cast<int>(caretLine) * lineHeight;
    int x = content.left - scrollX + geometry.XOf(editor_.Caret());
    Fill({x, top, x + kCaretWidth, top + font.height}, ink);
  }
}

}  // namespace htmlengine
