#include "outside/htmlengine/LayoutEngine.h"

#include <algorithm>

#include "outside/htmlengine/EngineLimits.h"
#include "outside/htmlengine/FormControls.h"
#include "outside/htmlengine/LayoutConstants.h"
#include "outside/htmlengine/ResourceLoader.h"
#include "outside/htmlengine/ScrollGeometry.h"
#include "outside/htmlengine/Trace.h"

namespace htmlengine {

struct LayoutEngine::InlineItem {
  // An edge is the room an inline element's margin, border and padding take at its start or end.
  enum class Kind { Text, Box, Break, Edge } kind = Kind::Text;
  std::wstring text;
  bool spaceBefore = false;
  int width = 0;
  int height = 0;  // the line height the item asks for
  FontEntry* font = nullptr;
  COLORREF color = 0;
  Element* owner = nullptr;
  std::unique_ptr<LayoutBox> box;  // laid out at (0, 0), margin box origin
  bool middle = false;   // vertical-align: middle
  bool top = false;      // a left float: at the top of its line
  bool noWrap = false;   // white-space: nowrap on the text's own element
  int decorated = -1;    // the innermost inline element drawn behind it (Flow::inlines), or -1
  int edgeOf = -1;       // an edge: the decorated element it belongs to, or -1
  bool edgeStart = false;
  int edgeMargin = 0;    // the part of an edge outside the element's border
};

// An inline element with a background or borders, drawn behind its content line by line.
struct LayoutEngine::DecoratedInline {
  Element* element;
  std::shared_ptr<const ElementStyle> style;
  int parent;  // the decorated element around it, or -1
};

struct LayoutEngine::Flow {
  std::vector<InlineItem> items;
  bool pendingSpace = false;
  int left = 0;
  int y = 0;
  int natural = 0;
  // Margins met since the last content, not yet added to `y`.
  MarginChain margins;
  std::vector<DecoratedInline> inlines;
  int decorated = -1;  // the innermost decorated element being collected
  // Nothing placed yet; where the block shares its top margin, the margins met so
  // far are its own (its parent placed it by them).
  bool atStart = true;
  bool sharesTop = false;
  // Lays the margins met so far down before content.
  void SettleMargins() {
    if (!(atStart && sharesTop)) y += margins.Value();
    margins = {};
    atStart = false;
  }
};

class LayoutEngine::Level {
 public:
  explicit Level(LayoutEngine& engine) : engine_(engine) { ++engine_.depth_; }
  ~Level() { --engine_.depth_; }
  Level(const Level&) = delete;
  Level& operator=(const Level&) = delete;
  bool Allowed() {
    if (engine_.depth_ <= kMaxLayoutDepth) return true;
    if (!engine_.depthTraced_) Trace(L"htmlengine: elements nested deeper than %d levels are not shown", kMaxLayoutDepth);
    engine_.depthTraced_ = true;
    return false;
  }

 private:
  LayoutEngine& engine_;
};

namespace {

bool IsCjk(wchar_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFF00 && c <= 0xFFEF);
}

bool IsSpace(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\n' || c == L'\r' || c == L'\f'; }

int Clamp(int value, const Length& min, const Length& max, int base) {
  if (!max.IsAuto()) value = std::min(value, max.Resolve(base));
  if (!min.IsAuto()) value = std::max(value, min.Resolve(base));
  return std::max(0, value);
}

}  // namespace

LayoutEngine::LayoutEngine(FontCache& fonts, ImageCache* images, std::wstring baseUrl)
    : fonts_(fonts), images_(images), baseUrl_(std::move(baseUrl)) {}

std::unique_ptr<LayoutBox> LayoutEngine::Layout(Element& root, int viewportWidth, int viewportHeight) {
  viewportWidth_ = viewportWidth;
  viewportHeight_ = viewportHeight;
  depth_ = 0;
  depthTraced_ = false;
  containers_.clear();
  pending_.clear();
  auto style = ElementStyle::Of(root);
  if (style->box.display == Display::None) return nullptr;
  int natural = 0;
  auto box = Build(root, style, 0, 0, viewportWidth, viewportHeight, Sizing::Fill, -1, &natural);
  PlaceOutOfFlow(nullptr);  // what had no positioned ancestor goes by the viewport
  ApplyScrolling(*box);
  return box;
}

void LayoutEngine::ApplyScrolling(LayoutBox& box) {
  if (!box.style) return;
  if (box.Scrolls()) {
    // Everything is in place now (positioned boxes too): the content's size is final,
    // and the element's offset is held within the range it gives.
    box.scroll.content = ScrollGeometry::ContentSize(box);
    POINT wanted = box.element->ScrollPosition();
    POINT offset{std::clamp<LONG>(wanted.x, 0, ScrollGeometry::MaxOffset(box, ScrollAxis::X)),
                 std::clamp<LONG>(wanted.y, 0, ScrollGeometry::MaxOffset(box, ScrollAxis::Y))};
    if (offset.x != wanted.x || offset.y != wanted.y) box.element->SetScrollPosition(offset);
    box.scroll.offset = offset;
    box.ShiftContent(-offset.x, -offset.y);
  }
  for (auto& child : box.children) ApplyScrolling(*child);
}

const DecodedImage* LayoutEngine::BackgroundOf(const BoxStyle& style) const {
  if (style.backgroundImage.empty() || !images_) return nullptr;
  return images_->Find(ResourceLoader::Resolve(baseUrl_, style.backgroundImage));
}

bool LayoutEngine::IntrinsicSize(LayoutBox& box, int& width, int& height) {
  Element& element = *box.element;
  const BoxStyle& s = box.Box();
  if (element.Tag() == "img") {
    box.kind = BoxKind::Image;
    if (const std::wstring* src = element.Attribute("src"); src && images_)
      box.image = images_->Find(ResourceLoader::Resolve(baseUrl_, *src));
    width = box.image ? box.image->Width() : 0;
    height = box.image ? box.image->Height() : 0;
    if (const std::wstring* w = element.Attribute("width")) width = _wtoi(w->c_str());
    if (const std::wstring* h = element.Attribute("height")) height = _wtoi(h->c_str());
    return true;
  }
  if (element.Tag() == "input" || element.Tag() == "select" || element.Tag() == "textarea") {
    box.kind = BoxKind::Input;
    FontEntry& font = fonts_.Get(s);
    int line = std::max(font.height, s.lineHeight);
    width = kInputDefaultWidth;
    height = line;
    if (FormControls::IsCheckable(element)) {
      width = height = kCheckBoxSize;
    } else if (element.Tag() == "textarea") {
      const std::wstring* rows = element.Attribute("rows");
      height = line * std::clamp(rows ? _wtoi(rows->c_str()) : kTextAreaDefaultRows, 1, kMaxControlRows);
    } else if (FormControls::IsListBox(element)) {
      height = line * std::min(FormControls::VisibleRows(element), kMaxControlRows);
    }
    return true;
  }
  return false;
}

std::unique_ptr<LayoutBox> LayoutEngine::Build(Element& element, const std::shared_ptr<const ElementStyle>& style,
                                               int x, int y, int cbWidth, int cbHeight, Sizing sizing,
                                               int stretchHeight, int* natural, MarginChain* below) {
  auto box = std::make_unique<LayoutBox>();
  box->element = Ref<Element>(&element);
  box->style = style;
  const BoxStyle& s = style->box;
  int ml = s.marginLeft.Resolve(cbWidth), mr = s.marginRight.Resolve(cbWidth);
  int mt = s.marginTop.Resolve(cbWidth), mb = s.marginBottom.Resolve(cbWidth);
  int bpH = s.border.left + s.border.right + s.padding.left + s.padding.right;
  int bpV = s.border.top + s.border.bottom + s.padding.top + s.padding.bottom;

  box->background = BackgroundOf(s);
  int intrinsicW = 0, intrinsicH = 0;
  bool replaced = IntrinsicSize(*box, intrinsicW, intrinsicH);
  bool shrinkToFit = sizing == Sizing::Shrink;
  bool autoWidth = s.width.IsAuto() || sizing == Sizing::Exact;
  int width = 0;
  if (!autoWidth) {
    width = s.width.Resolve(cbWidth) - (s.borderBox ? bpH : 0);
  } else if (replaced && sizing != Sizing::Exact) {
    width = intrinsicW;
    if (!s.height.IsAuto() && intrinsicH > 0 && box->kind == BoxKind::Image)
      width = intrinsicW * (s.height.Resolve(cbHeight) - (s.borderBox ? bpV : 0)) / intrinsicH;
  } else {
    width = cbWidth - ml - mr - bpH;
  }
  if (sizing != Sizing::Exact) width = Clamp(width, s.minWidth, s.maxWidth, cbWidth);
  if (!autoWidth && !shrinkToFit && s.IsBlockLevel() && s.marginLeft.IsAuto()) {
    int free = std::max(0, cbWidth - width - bpH - (s.marginRight.IsAuto() ? 0 : mr));
    ml = s.marginRight.IsAuto() ? free / 2 : free;
    if (s.marginRight.IsAuto()) mr = free - ml;
  }

  int specifiedHeight = -1;
  if (!s.height.IsAuto() && (s.height.kind != Length::Kind::Percent || cbHeight >= 0))
    specifiedHeight = std::max(0, s.height.Resolve(cbHeight) - (s.borderBox ? bpV : 0));
  else if (stretchHeight >= 0)
    specifiedHeight = std::max(0, stretchHeight - mt - mb - bpV);
  if (replaced && specifiedHeight < 0) {
    specifiedHeight = intrinsicH;
    if (!autoWidth && intrinsicW > 0 && box->kind == BoxKind::Image) specifiedHeight = intrinsicH * width / intrinsicW;
  }
  if (specifiedHeight >= 0) specifiedHeight = Clamp(specifiedHeight, s.minHeight, s.maxHeight, cbHeight);

  box->margin = {mt, mr, mb, ml};
  box->rect.left = x + ml;
  box->rect.top = y + mt;
  bool establishes = s.position != Position::Static;
  if (establishes) containers_.push_back(box.get());
  size_t pendingMark = pending_.size();
  SharedMargins shared;
  if (below) {
    shared.top = MarginCollapse::SharesTop(element, s);
    shared.bottom = MarginCollapse::SharesBottom(element, s) && specifiedHeight < 0;
  }
  // Scroll bars take their room from the content, inside the padding box.
  bool scrolls = s.Scrolls() && !replaced;
  ScrollState& bars = box->scroll;
  bars.barWidth = scrolls && s.overflowY == Overflow::Scroll ? kScrollBarSize : 0;
  bars.barHeight = scrolls && s.overflowX == Overflow::Scroll ? kScrollBarSize : 0;
  auto layoutAt = [&](int w) {
    box->rect.right = box->rect.left + w + bpH;
    box->rect.bottom = box->rect.top + std::max(0, specifiedHeight) + bpV;
    int innerHeight = specifiedHeight >= 0 ? std::max(0, specifiedHeight - bars.barHeight) : specifiedHeight;
    return replaced ? Extent{intrinsicH, w, {}} : LayoutContent(*box, std::max(0, w - bars.barWidth), innerHeight, shared);
  };
  auto relayoutAt = [&](int w) {
    pending_.resize(pendingMark);
    box->children.clear();
    box->runs.clear();
    box->decorations.clear();
    return layoutAt(w);
  };
  Extent extent = layoutAt(width);
  if (shrinkToFit && autoWidth && !replaced && extent.natural + bars.barWidth < width) {
    // Content narrower than the room: lay out again at its own width (text-align needs it).
    width = Clamp(extent.natural + bars.barWidth, s.minWidth, s.maxWidth, cbWidth);
    extent = relayoutAt(width);
  }
  auto usedHeight = [&] {
    return specifiedHeight >= 0 ? specifiedHeight
                                : Clamp(extent.height + bars.barHeight, s.minHeight, s.maxHeight, cbHeight);
  };
  // Bars that `auto` asks for once the content is known; a new bar narrows (or
  // shortens) the content's room, which may ask for the other bar in turn.
  for (int round = 0; scrolls && round < 2; ++round) {
    SIZE content = ScrollGeometry::ContentSize(*box);
    int roomX = width + s.padding.left + s.padding.right - bars.barWidth;
    int roomY = usedHeight() + s.padding.top + s.padding.bottom - bars.barHeight;
    bool wantY = bars.barWidth || (s.overflowY == Overflow::Auto && content.cy > roomY);
    bool wantX = bars.barHeight || (s.overflowX == Overflow::Auto && content.cx > roomX);
    if (wantY == (bars.barWidth > 0) && wantX == (bars.barHeight > 0)) break;
    bars.barWidth = wantY ? kScrollBarSize : 0;
    bars.barHeight = wantX ? kScrollBarSize : 0;
    extent = relayoutAt(width);
  }
  int height = usedHeight();
  box->rect.right = box->rect.left + width + bpH;
  box->rect.bottom = box->rect.top + height + bpV;
  if (element.Tag() == "button" && height > extent.height) {
    // A button's label sits in the middle of the height it was given.
    RECT rect = box->rect;
    box->Shift(0, (height - extent.height) / 2);
    box->rect = rect;
  }
  if (below) {
    *below = shared.bottom ? extent.trailing : MarginChain{};
    below->Add(mb);
  }
  if (natural) *natural = (autoWidth && !replaced ? std::min(width, extent.natural + bars.barWidth) : width) + bpH + ml + mr;

  if (establishes) {
    containers_.pop_back();
    PlaceOutOfFlow(box.get());
  }
  if (s.position == Position::Relative) {
    int dx = !s.left.IsAuto() ? s.left.Resolve(cbWidth) : -s.right.Resolve(cbWidth);
    int dy = !s.top.IsAuto() ? s.top.Resolve(cbHeight) : -s.bottom.Resolve(cbHeight);
    box->Shift(dx, dy);
  }
  return box;
}

LayoutEngine::Extent LayoutEngine::LayoutContent(LayoutBox& box, int width, int height, SharedMargins shared) {
  if (box.Box().display == Display::Flex) return LayoutFlex(box, width, height);
  RECT content = box.ContentRect();
  Flow flow;
  flow.left = content.left;
  flow.y = content.top;
  flow.sharesTop = shared.top;
  CollectInline(box, *box.element, box.style, flow, width, height);
  PlaceLines(box, flow, width);
  Extent extent;
  if (shared.bottom && !(flow.atStart && flow.sharesTop)) extent.trailing = flow.margins;
  else if (!shared.bottom) flow.SettleMargins();
  extent.height = flow.y - content.top;
  extent.natural = flow.natural;
  return extent;
}

void LayoutEngine::CollectInline(LayoutBox& box, Element& from, const std::shared_ptr<const ElementStyle>& ownerStyle,
                                 Flow& flow, int width, int height) {
  Level level(*this);
  if (!level.Allowed()) return;
  for (const auto& node : from.Nodes()) {
    if (node->IsText()) {
      AddText(node->OwnText(), from, ownerStyle->box, flow);
      continue;
    }
    Element& child = *node;
    auto style = ElementStyle::Of(child);
    const BoxStyle& s = style->box;
    if (s.display == Display::None) continue;
    if (child.Tag() == "br") {
      InlineItem item;
      item.kind = InlineItem::Kind::Break;
      item.font = &fonts_.Get(ownerStyle->box);
      item.height = ownerStyle->box.lineHeight ? ownerStyle->box.lineHeight : item.font->height;
      flow.items.push_back(std::move(item));
      flow.pendingSpace = false;
      continue;
    }
    if (s.IsOutOfFlow()) {
      auto slot = std::make_unique<LayoutBox>();
      slot->element = Ref<Element>(&child);
      slot->style = style;
      const LayoutBox* container = s.position == Position::Fixed || containers_.empty() ? nullptr : containers_.back();
      pending_.push_back({slot.get(), container, box.ContentRect().left, flow.y});
      box.children.push_back(std::move(slot));
      continue;
    }
    if (s.IsBlockLevel()) {
      PlaceLines(box, flow, width);
      // The child's top edge comes after every margin that meets it: those met so
      // far, its own, and those at the start of its content that it shares.
      MarginChain meeting = flow.margins;
      bool empty = MarginCollapse::AddLeading(child, s, width, meeting);
      int top = flow.atStart && flow.sharesTop ? flow.y : flow.y + meeting.Value();
      int natural = 0;
      MarginChain below;
      auto childBox = Build(child, style, flow.left, top - s.marginTop.Resolve(width), width, height, Sizing::Fill, -1,
                            &natural, &below);
      if (empty) {
        flow.margins = meeting;  // they go on through it, to what comes next
      } else {
        flow.y = childBox->rect.bottom;
        flow.margins = below;
        flow.atStart = false;
      }
      flow.natural = std::max(flow.natural, natural);
      box.children.push_back(std::move(childBox));
      continue;
    }
    if (s.floating == Float::Right) {
      // Set against the right edge at the current line; the text does not flow round it.
      int natural = 0;
      auto floated = Build(child, style, 0, 0, width, height, Sizing::Shrink, -1, &natural);
      RECT content = box.ContentRect();
      floated->Shift(content.left + width - natural, flow.y);
      box.children.push_back(std::move(floated));
      continue;
    }
    if (s.display == Display::InlineBlock || s.floating == Float::Left) {
      InlineItem item;
      item.kind = InlineItem::Kind::Box;
      item.box = Build(child, style, 0, 0, width, height, Sizing::Shrink, -1, &item.width);
      item.height = item.box->rect.bottom + item.box->margin.bottom;
      item.middle = s.verticalMiddle;
      item.top = s.floating == Float::Left;
      item.decorated = flow.decorated;
      item.spaceBefore = flow.pendingSpace;
      flow.pendingSpace = false;
      flow.items.push_back(std::move(item));
      continue;
    }
    CollectInlineElement(box, child, style, flow, width, height);
  }
}

void LayoutEngine::CollectInlineElement(LayoutBox& box, Element& element, const std::shared_ptr<const ElementStyle>& style,
                                        Flow& flow, int width, int height) {
  const BoxStyle& s = style->box;
  int outer = flow.decorated;
  if (s.backgroundColor || !s.backgroundImage.empty() || s.border.top || s.border.right || s.border.bottom || s.border.left) {
    flow.inlines.push_back({&element, style, outer});
    flow.decorated = static_cast<int>(flow.inlines.size()) - 1;
  }
  // Its horizontal margin, border and padding take room in the line at its two ends.
  int own = flow.decorated != outer ? flow.decorated : -1;
  auto addEdge = [&](int room, int margin, bool start) {
    if (room <= 0) return;
    InlineItem item;
    item.kind = InlineItem::Kind::Edge;
    item.width = room;
    item.decorated = flow.decorated;
    item.edgeOf = own;
    item.edgeStart = start;
    item.edgeMargin = margin;
    item.spaceBefore = flow.pendingSpace;
    flow.pendingSpace = false;
    flow.items.push_back(std::move(item));
  };
  int marginLeft = s.marginLeft.Resolve(width), marginRight = s.marginRight.Resolve(width);
  addEdge(marginLeft + s.border.left + s.padding.left, marginLeft, true);
  CollectInline(box, element, style, flow, width, height);
  addEdge(s.padding.right + s.border.right + marginRight, marginRight, false);
  flow.decorated = outer;
}

void LayoutEngine::AddText(const std::wstring& text, Element& owner, const BoxStyle& style, Flow& flow) {
  FontEntry& font = fonts_.Get(style);
  COLORREF color = style.color.value_or(RGB(0, 0, 0));
  int lineHeight = style.lineHeight ? style.lineHeight : font.height;
  size_t i = 0;
  while (i < text.size()) {
    if (IsSpace(text[i])) {
      flow.pendingSpace = true;
      ++i;
      continue;
    }
    size_t end = i + 1;
    if (!IsCjk(text[i]))
      while (end < text.size() && !IsSpace(text[end]) && !IsCjk(text[end])) ++end;
    InlineItem item;
    item.text = text.substr(i, end - i);
    item.spaceBefore = flow.pendingSpace;
    item.font = &font;
    item.color = color;
    item.owner = &owner;
    item.height = lineHeight;
    item.width = fonts_.Width(font, item.text);
    item.noWrap = style.noWrap;
    item.decorated = flow.decorated;
    flow.items.push_back(std::move(item));
    flow.pendingSpace = false;
    i = end;
  }
}

void LayoutEngine::PlaceLines(LayoutBox& box, Flow& flow, int width) {
  if (flow.items.empty()) return;
  flow.SettleMargins();
  const BoxStyle& blockStyle = box.Box();
  FontEntry& blockFont = fonts_.Get(blockStyle);
  int strut = blockStyle.lineHeight ? blockStyle.lineHeight : blockFont.height;
  bool noWrap = blockStyle.noWrap;

  struct Placed {
    InlineItem* item;
    int x;
  };
  std::vector<Placed> line;
  int lineWidth = 0;
  auto finish = [&](int minimumHeight) {
    if (line.empty() && minimumHeight == 0) return;
    int lineHeight = line.empty() ? minimumHeight : strut;
    for (const auto& p : line) lineHeight = std::max(lineHeight, p.item->height);
    int shift = 0;
    if (blockStyle.textAlign == TextAlign::Center) shift = (width - lineWidth) / 2;
    else if (blockStyle.textAlign == TextAlign::Right) shift = width - lineWidth;
    shift = std::max(0, shift);
    // The pieces of the decorated inline elements on this line, as their items reach.
    struct Piece {
      int index;
      RECT rect;
      bool vertical;  // some item gave it a height
      bool first, last;
    };
    std::vector<Piece> pieces;
    auto reach = [&](const InlineItem& item, int x, int top, int bottom, bool vertical) {
      for (int i = item.decorated; i >= 0; i = flow.inlines[static_cast<size_t>(i)].parent) {
        Piece add{i, {x, top, x + item.width, bottom}, vertical, false, false};
        if (item.edgeOf == i) {
          // An element's own edge: its margin lies outside the border box.
          if (item.edgeStart) add.rect.left += item.edgeMargin, add.first = true;
          else add.rect.right -= item.edgeMargin, add.last = true;
        }
        auto it = std::find_if(pieces.begin(), pieces.end(), [&](const Piece& p) { return p.index == i; });
        if (it == pieces.end()) {
          pieces.push_back(add);
          continue;
        }
        it->rect.left = std::min(it->rect.left, add.rect.left);
        it->rect.right = std::max(it->rect.right, add.rect.right);
        if (vertical) {
          it->rect.top = it->vertical ? std::min(it->rect.top, add.rect.top) : add.rect.top;
          it->rect.bottom = it->vertical ? std::max(it->rect.bottom, add.rect.bottom) : add.rect.bottom;
          it->vertical = true;
        }
        it->first |= add.first;
        it->last |= add.last;
      }
    };
    for (const auto& p : line) {
      InlineItem& item = *p.item;
      int x = flow.left + shift + p.x;
      if (item.kind == InlineItem::Kind::Edge) {
        reach(item, x, 0, 0, false);
        continue;
      }
      if (item.kind == InlineItem::Kind::Box) {
        int h = item.height;
        int dy = item.top ? 0 : item.middle ? (lineHeight - h) / 2 : lineHeight - h;
        item.box->Shift(x, flow.y + dy);
        reach(item, x, item.box->rect.top, item.box->rect.bottom, true);
        box.children.push_back(std::move(item.box));
        continue;
      }
      int textTop = flow.y + (lineHeight - item.font->height) / 2;
      reach(item, x, textTop, textTop + item.font->height, true);
      TextRun* last = box.runs.empty() ? nullptr : &box.runs.back();
      bool joins = last && last->owner == item.owner && last->font == item.font && last->color == item.color &&
                   last->rect.top == flow.y && last->rect.bottom == flow.y + lineHeight;
      int spaceWidth = item.spaceBefore && p.x > 0 ? fonts_.Width(*item.font, L" ") : 0;
      if (joins && last->rect.right == x - spaceWidth) {
        if (spaceWidth) last->text += L' ';
        last->text += item.text;
        last->rect.right = x + item.width;
        continue;
      }
      TextRun run;
      run.text = item.text;
      run.rect = {x, flow.y, x + item.width, flow.y + lineHeight};
      run.baseline = textTop;
      run.font = item.font;
      run.color = item.color;
      run.owner = item.owner;
      box.runs.push_back(std::move(run));
    }
    // Outer elements were met first: their pieces are drawn first, under the inner ones'.
    std::sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) { return a.index < b.index; });
    for (const auto& piece : pieces) {
      const DecoratedInline& element = flow.inlines[static_cast<size_t>(piece.index)];
      const BoxStyle& s = element.style->box;
      LONG top = piece.rect.top, bottom = piece.rect.bottom;
      if (!piece.vertical) {  // nothing but its edges here: the height of its font
        FontEntry& font = fonts_.Get(s);
        top = flow.y + (lineHeight - font.height) / 2;
        bottom = top + font.height;
      }
      InlineDecoration decoration;
      decoration.owner = element.element;
      decoration.style = element.style;
      decoration.rect = {piece.rect.left, top - s.padding.top - s.border.top, piece.rect.right,
                         bottom + s.padding.bottom + s.border.bottom};
      decoration.background = BackgroundOf(s);
      decoration.first = piece.first;
      decoration.last = piece.last;
      box.decorations.push_back(std::move(decoration));
    }
    flow.natural = std::max(flow.natural, lineWidth);
    flow.y += lineHeight;
    line.clear();
    lineWidth = 0;
  };
  for (auto& item : flow.items) {
    if (item.kind == InlineItem::Kind::Break) {
      finish(item.height);
      continue;
    }
    FontEntry& spaceFont = item.font ? *item.font : blockFont;
    int space = item.spaceBefore && lineWidth > 0 ? fonts_.Width(spaceFont, L" ") : 0;
    bool keepTogether = item.kind == InlineItem::Kind::Text && item.noWrap;
    if (!noWrap && !keepTogether && lineWidth > 0 && lineWidth + space + item.width > width) {
      finish(0);
      space = 0;
    }
    line.push_back({&item, lineWidth + space});
    lineWidth += space + item.width;
  }
  finish(0);
  flow.items.clear();
  flow.pendingSpace = false;
}

void LayoutEngine::PlaceOutOfFlow(const LayoutBox* container) {
  // Boxes placed here may hold out-of-flow boxes of their own: those are appended
  // and placed by the same walk.
  for (size_t i = 0; i < pending_.size();) {
    PendingOutOfFlow entry = pending_[i];
    if (entry.container != container) {
      ++i;
      continue;
    }
    pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(i));
    RECT area = entry.container ? entry.container->PaddingRect() : RECT{0, 0, viewportWidth_, viewportHeight_};
    int cbWidth = area.right - area.left, cbHeight = area.bottom - area.top;
    const BoxStyle& s = entry.slot->Box();
    Element& element = *entry.slot->element;
    auto style = entry.slot->style;
    bool stretchWidth = s.width.IsAuto() && !s.left.IsAuto() && !s.right.IsAuto();
    int available = stretchWidth ? cbWidth - s.left.Resolve(cbWidth) - s.right.Resolve(cbWidth) : cbWidth;
    int stretchHeight = s.height.IsAuto() && !s.top.IsAuto() && !s.bottom.IsAuto()
                            ? cbHeight - s.top.Resolve(cbHeight) - s.bottom.Resolve(cbHeight)
                            : -1;
    int natural = 0;
    auto built = Build(element, style, 0, 0, available, cbHeight, stretchWidth ? Sizing::Fill : Sizing::Shrink,
                       stretchHeight, &natural);
    int w = built->rect.right - built->rect.left + built->margin.left + built->margin.right;
    int h = built->rect.bottom - built->rect.top + built->margin.top + built->margin.bottom;
    int x = !s.left.IsAuto() ? area.left + s.left.Resolve(cbWidth)
            : !s.right.IsAuto() ? area.right - s.right.Resolve(cbWidth) - w
                                : entry.staticX;
    int y = !s.top.IsAuto() ? area.top + s.top.Resolve(cbHeight)
            : !s.bottom.IsAuto() ? area.bottom - s.bottom.Resolve(cbHeight) - h
                                 : entry.staticY;
    built->Shift(x, y);
    *entry.slot = std::move(*built);
  }
}

LayoutEngine::Extent LayoutEngine::LayoutFlex(LayoutBox& box, int width, int height) {
  Level level(*this);
  if (!level.Allowed()) return {};
  const BoxStyle& s = box.Box();
  RECT content = box.ContentRect();
  bool row = s.flexDirection == FlexDirection::Row;
  struct ItemBox {
    Element* element;
    std::shared_ptr<const ElementStyle> style;
    std::unique_ptr<LayoutBox> box;
    int size = 0;  // margin box along the main axis
  };
  std::vector<ItemBox> items;
  float growTotal = 0;
  int used = 0;
  size_t pendingMark = pending_.size();
  for (const auto& node : box.element->Nodes()) {
    if (node->IsText()) continue;
    auto style = ElementStyle::Of(*node);
    if (style->box.display == Display::None || style->box.IsOutOfFlow()) continue;
    ItemBox item{node.Get(), style, nullptr};
    int natural = 0;
    item.box = Build(*node, style, 0, 0, width, height, row || s.alignCenter ? Sizing::Shrink : Sizing::Fill,
                     row && !s.alignCenter ? height : -1, &natural);
    item.size = row ? natural : item.box->rect.bottom + item.box->margin.bottom;
    growTotal += style->box.flexGrow;
    used += item.size;
    items.push_back(std::move(item));
  }
  int room = row ? width : height;
  int free = room >= 0 ? room - used : 0;
  if (free > 0 && growTotal > 0) {
    // Growing items are laid out again at their share; what the first pass left
    // waiting for placement belonged to the boxes thrown away.
    pending_.resize(pendingMark);
    for (auto& item : items) {
      int extra = item.style->box.flexGrow > 0 ? static_cast<int>(free * item.style->box.flexGrow / growTotal) : 0;
      int natural = 0;
      item.size += extra;
      if (row)
        item.box = Build(*item.element, item.style, 0, 0, extra ? item.size : width, height,
                         extra ? Sizing::Exact : Sizing::Shrink, s.alignCenter ? -1 : height, &natural);
      else
        item.box = Build(*item.element, item.style, 0, 0, width, height, s.alignCenter ? Sizing::Shrink : Sizing::Fill,
                         extra ? item.size : -1, &natural);
    }
    free = 0;
  }
  for (const auto& node : box.element->Nodes()) {
    if (node->IsText()) continue;
    auto style = ElementStyle::Of(*node);
    if (style->box.display == Display::None || !style->box.IsOutOfFlow()) continue;
    auto slot = std::make_unique<LayoutBox>();
    slot->element = node;
    slot->style = style;
    const LayoutBox* container = style->box.position == Position::Fixed || containers_.empty() ? nullptr : containers_.back();
    pending_.push_back({slot.get(), container, content.left, content.top});
    box.children.push_back(std::move(slot));
  }
  std::wstring justify;
  if (auto it = box.style->computed.find("justify-content"); it != box.style->computed.end()) justify = it->second;
  int offset = 0, gap = 0;
  if (free > 0) {
    if (justify == L"center") offset = free / 2;
    else if (justify == L"flex-end") offset = free;
    else if (justify == L"space-between" && items.size() > 1) gap = free / static_cast<int>(items.size() - 1);
  }
  int cross = 0, natural = 0;
  for (const auto& item : items) {
    const LayoutBox& b = *item.box;
    int w = b.rect.right + b.margin.right, h = b.rect.bottom + b.margin.bottom;
    cross = std::max(cross, row ? h : w);
    natural = row ? natural + w : std::max(natural, w);
  }
  int lineCross = row ? (height >= 0 ? height : cross) : width;
  int main = offset;
  for (auto& item : items) {
    LayoutBox& b = *item.box;
    int w = b.rect.right + b.margin.right, h = b.rect.bottom + b.margin.bottom;
    int across = s.alignCenter ? ((row ? lineCross - h : lineCross - w) / 2) : 0;
    if (row) b.Shift(content.left + main, content.top + across);
    else b.Shift(content.left + across, content.top + main);
    main += item.size + gap;
    box.children.push_back(std::move(item.box));
  }
  return {row ? cross : main, natural, {}};
}

}  // namespace htmlengine
