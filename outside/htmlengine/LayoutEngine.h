// Block and inline flow with line wrapping, inline blocks, images and inputs,
// relative/absolute/fixed positioning and a one-row or one-column box flow
// (`display: flex`), and boxes whose content scrolls, over the element tree and its
// cached styles.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "outside/htmlengine/FontCache.h"
#include "outside/htmlengine/ImageCache.h"
#include "outside/htmlengine/LayoutBox.h"
#include "outside/htmlengine/MarginCollapse.h"

namespace htmlengine {

class LayoutEngine {
 public:
  // `images` may be null (pictures then take only the sizes the page gives them).
  LayoutEngine(FontCache& fonts, ImageCache* images, std::wstring baseUrl);

  // The box tree of the document at a viewport size; null when the root shows nothing.
  std::unique_ptr<LayoutBox> Layout(Element& root, int viewportWidth, int viewportHeight);

 private:
  struct Extent {
    int height = 0;
    int natural = 0;  // the width the content would take unwrapped
    MarginChain trailing;  // margins at the content's end that the box's bottom margin takes in
  };
  // Which of a block's margins its content's margins collapse into.
  struct SharedMargins {
    bool top = false;
    bool bottom = false;
  };
  struct InlineItem;
  struct DecoratedInline;
  struct Flow;
  // An absolute or fixed box, placed once its containing block's size is known.
  struct PendingOutOfFlow {
    LayoutBox* slot;             // its place in the box tree, filled in then
    const LayoutBox* container;  // null: the viewport
    int staticX;                 // where it would have flowed
    int staticY;
  };

  // How a box's width follows from the room it is given.
  enum class Sizing {
    Fill,    // a block: the room less its margins, unless the page sets a width
    Shrink,  // an inline block, float-like or absolute box: no wider than its content
    Exact,   // a growing flex item: exactly the room, whatever width the page set
  };
  // `y` is the top of the margin box. A block of a block flow passes `below`: it
  // gets the margins that meet the box's bottom edge (its own, and its content's
  // where they collapse into it); other boxes keep their margins to themselves.
  std::unique_ptr<LayoutBox> Build(Element& element, const std::shared_ptr<const ElementStyle>& style, int x, int y,
                                   int cbWidth, int cbHeight, Sizing sizing, int stretchHeight, int* natural,
                                   MarginChain* below = nullptr);
  Extent LayoutContent(LayoutBox& box, int width, int height, SharedMargins shared);
  Extent LayoutFlex(LayoutBox& box, int width, int height);
  void CollectInline(LayoutBox& box, Element& from, const std::shared_ptr<const ElementStyle>& ownerStyle, Flow& flow,
                     int width, int height);
  // An inline element's content, between the room its edges take, under its
  // background and borders when it has any.
  void CollectInlineElement(LayoutBox& box, Element& element, const std::shared_ptr<const ElementStyle>& style,
                            Flow& flow, int width, int height);
  void AddText(const std::wstring& text, Element& owner, const BoxStyle& style, Flow& flow);
  const DecodedImage* BackgroundOf(const BoxStyle& style) const;
  void PlaceLines(LayoutBox& box, Flow& flow, int width);
  // Positions the absolute and fixed boxes waiting on `container` (null: the viewport).
  void PlaceOutOfFlow(const LayoutBox* container);
  bool IntrinsicSize(LayoutBox& box, int& width, int& height);
  // Sets each scrolling box's content size and moves its content by its element's
  // scroll offset (kept within range), once the whole tree is placed.
  void ApplyScrolling(LayoutBox& box);
  // One level deeper into the tree for the scope's life; false when the level is past
  // the limit (the content there is left out, and traced once per layout).
  class Level;

  FontCache& fonts_;
  ImageCache* images_;
  std::wstring baseUrl_;
  int viewportWidth_ = 0;
  int viewportHeight_ = 0;
  std::vector<const LayoutBox*> containers_;  // positioned ancestors being laid out
  std::vector<PendingOutOfFlow> pending_;
  int depth_ = 0;
  bool depthTraced_ = false;
};

}  // namespace htmlengine
