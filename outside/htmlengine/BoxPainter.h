// Draws a laid-out box tree with GDI: backgrounds (colour, picture with position
// and repeat) and borders, with rounded corners where `border-radius` says, text,
// pictures (alpha through AlphaBlend) and form controls (text inputs and text areas
// with their caret and selection, check boxes, radio buttons, drop-downs and list
// boxes), clipped where `overflow` says, with the scroll bars of boxes whose content
// scrolls; a box with `opacity` is blended in with its content.
#pragma once

#include <windows.h>

#include "outside/htmlengine/FontCache.h"
#include "outside/htmlengine/InputEditor.h"
#include "outside/htmlengine/LayoutBox.h"

namespace htmlengine {

class RoundedCorners;

class BoxPainter {
 public:
  // `editor` is the focused text control's state; the caret shows when `showCaret`.
  // `focused` is the element with the keyboard focus, ringed when `showFocus`.
  BoxPainter(HDC dc, FontCache& fonts, const InputEditor& editor, bool showCaret, const Element* focused,
             bool showFocus);
  BoxPainter(const BoxPainter&) = delete;
  BoxPainter& operator=(const BoxPainter&) = delete;

  // Paints what of the tree falls in `clip` (document coordinates).
  void Paint(const LayoutBox& root, const RECT& clip);

 private:
  // A box and its content, blended in as one where it is not fully opaque.
  void PaintBox(const LayoutBox& box, const RECT& clip);
  void PaintOpaque(const LayoutBox& box, const RECT& clip);
  void PaintRounded(const LayoutBox& box, const RoundedCorners& corners);
  static RECT Reach(const LayoutBox& box);
  void Fill(const RECT& rect, COLORREF color);
  // A picture tiled (or placed) in an area as the style's background says.
  void PaintBackgroundImage(const BoxStyle& style, const DecodedImage& image, const RECT& area);
  // A border box's borders; the left and right ones where the box has those edges.
  void PaintBorders(const BoxStyle& style, const RECT& rect, bool left, bool right);
  void PaintDecoration(const InlineDecoration& decoration);
  void PaintImage(const DecodedImage& image, const RECT& target, int sourceX, int sourceY, int width, int height);
  void PaintInput(const LayoutBox& box);
  void PaintScrollBars(const LayoutBox& box);
  void PaintCheckable(const LayoutBox& box);
  void PaintDropDown(const LayoutBox& box);
  void PaintListBox(const LayoutBox& box);
  void PaintText(const LayoutBox& box);

  HDC dc_;
  FontCache& fonts_;
  const InputEditor& editor_;
  bool showCaret_;
  const Element* focused_;
  bool showFocus_;
  ludorax::UniqueMemoryDc imageDc_;
};

}  // namespace htmlengine
