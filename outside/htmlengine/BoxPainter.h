// Draws a laid-out box tree with GDI: backgrounds (colour, picture with position
// and repeat), borders, text, pictures (alpha through AlphaBlend) and inputs with
// their caret and selection, clipped where `overflow: hidden` says.
#pragma once

#include <windows.h>

#include "outside/htmlengine/FontCache.h"
#include "outside/htmlengine/InputEditor.h"
#include "outside/htmlengine/LayoutBox.h"

namespace htmlengine {

class BoxPainter {
 public:
  // `editor` is the focused input's state; the caret shows when `showCaret`.
  BoxPainter(HDC dc, FontCache& fonts, const InputEditor& editor, bool showCaret);
  BoxPainter(const BoxPainter&) = delete;
  BoxPainter& operator=(const BoxPainter&) = delete;

  // Paints what of the tree falls in `clip` (document coordinates).
  void Paint(const LayoutBox& root, const RECT& clip);

 private:
  void PaintBox(const LayoutBox& box, const RECT& clip);
  void Fill(const RECT& rect, COLORREF color);
  void PaintBackgroundImage(const LayoutBox& box);
  void PaintBorders(const LayoutBox& box);
  void PaintImage(const DecodedImage& image, const RECT& target, int sourceX, int sourceY, int width, int height);
  void PaintInput(const LayoutBox& box);

  HDC dc_;
  FontCache& fonts_;
  const InputEditor& editor_;
  bool showCaret_;
  ludorax::UniqueMemoryDc imageDc_;
};

}  // namespace htmlengine
