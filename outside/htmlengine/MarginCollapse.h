// Vertical margins that meet collapse into one, as CSS has it: a block's bottom
// margin with its next sibling's top margin, a block's top (bottom) margin with
// its first (last) child's where no border, padding or inline content lies between
// them, and both margins of an empty block with each other.
#pragma once

#include "outside/htmlengine/BoxStyle.h"
#include "outside/htmlengine/Element.h"

namespace htmlengine {

// Margins that meet: together they take the largest positive one plus the most
// negative one.
class MarginChain {
 public:
  void Add(int margin);
  int Value() const { return positive_ + negative_; }

 private:
  int positive_ = 0;
  int negative_ = 0;
};

class MarginCollapse {
 public:
  // Whether a block in a block flow shares margins with its content at all: not a
  // flex box, not clipping, not a replaced element (those lay out on their own).
  static bool SharesWithContent(const Element& element, const BoxStyle& style);
  static bool SharesTop(const Element& element, const BoxStyle& style);
  // Only a block whose height follows its content shares its bottom margin.
  static bool SharesBottom(const Element& element, const BoxStyle& style);
  // Adds a block's top margin, and the margins at the start of its content that it
  // shares, to `chain`. True when the block is empty, so that its margins collapse
  // through it: its bottom margin is then in the chain too, and the chain goes on
  // to what follows it.
  static bool AddLeading(Element& block, const BoxStyle& style, int cbWidth, MarginChain& chain);

 private:
  static bool AddLeading(Element& block, const BoxStyle& style, int cbWidth, MarginChain& chain, int depth);
  // The margins at the start of a block's content; true when no content came.
  static bool AddContentLeading(Element& parent, int cbWidth, MarginChain& chain, int depth);
};

}  // namespace htmlengine
