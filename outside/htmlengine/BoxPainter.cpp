#include "outside/htmlengine/BoxPainter.h"

#include <cmath>
#include <utility>

#include "outside/htmlengine/DecodedImage.h"
#include "outside/htmlengine/ElementValue.h"
#include "outside/htmlengine/LayoutConstants.h"
#include "outside/htmlengine/RoundedCorners.h"
#include "outside/htmlengine/ScrollGeometry.h"
#include "outside/htmlengine/TextConvert.h"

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

BoxPainter::BoxPainter(HDC dc, FontCache& fonts, const InputEditor& editor, bool showCaret)
    : dc_(dc), fonts_(fonts), editor_(editor), showCaret_(showCaret), imageDc_(::CreateCompatibleDC(dc)) {}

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
  std::wstring shown;
  if (element.Tag() == "select") {
    if (Element* option = ElementValue::SelectedOption(element)) shown = std::wstring(Trim(option->TextContent()));
  } else if (InputEditor::IsTextInput(element)) {
    shown = InputEditor::ShownText(element);
  } else {
    return;
  }
  FontEntry& font = fonts_.Get(box.Box());
  RECT content = box.ContentRect();
  int textTop = content.top + (content.bottom - content.top - font.height) / 2;
  bool focused = editor_.Focused() == &element;
  // Keep the caret in view: text scrolls left when the caret would pass the end.
  int caretX = focused ? fonts_.Width(font, std::wstring_view(shown).substr(0, editor_.Caret())) : 0;
  int width = content.right - content.left;
  int scroll = caretX > width - kCaretWidth ? caretX - width + kCaretWidth : 0;
  SavedDc saved(dc_);
  ::IntersectClipRect(dc_, content.left, content.top, content.right, content.bottom);
  ludorax::SelectedObject selected(dc_, font.font.Get());
  if (focused && editor_.SelectionStart() != editor_.SelectionEnd()) {
    int from = fonts_.Width(font, std::wstring_view(shown).substr(0, editor_.SelectionStart()));
    int to = fonts_.Width(font, std::wstring_view(shown).substr(0, editor_.SelectionEnd()));
    Fill({content.left + from - scroll, textTop, content.left + to - scroll, textTop + font.height},
         ::GetSysColor(COLOR_HIGHLIGHT));
  }
  ::SetTextColor(dc_, box.Box().color.value_or(RGB(0, 0, 0)));
  ::ExtTextOutW(dc_, content.left - scroll, textTop, 0, nullptr, shown.data(), static_cast<UINT>(shown.size()), nullptr);
  if (focused && showCaret_)
    Fill({content.left + caretX - scroll, textTop, content.left + caretX - scroll + kCaretWidth, textTop + font.height},
         box.Box().color.value_or(RGB(0, 0, 0)));
}

}  // namespace htmlengine
