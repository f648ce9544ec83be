// Layout without a window: small documents checked by the boxes they produce.
#include <gtest/gtest.h>

#include <set>

#include "outside/htmlengine/HtmlParser.h"
#include "outside/htmlengine/LayoutConstants.h"
#include "outside/htmlengine/LayoutEngine.h"
#include "outside/htmlengine/Selector.h"

using namespace htmlengine;

namespace {

constexpr int kViewportWidth = 400;
constexpr int kViewportHeight = 300;

// A page laid out at the test viewport, with the engine's default sheet and the page's <style>.
struct LaidOut {
  explicit LaidOut(const std::string& html)
      : document(HtmlParser::ParseDocument("<html><head><style>body { margin: 0 } " + style(html) + "</style></head><body>" +
                                           body(html) + "</body></html>"),
                 L"file://C:\\page\\p.html") {
    document.AddStyleSheet(StyleSheet::Parse(kDefaultStyleSheet));
    document.Root().VisitDescendants([&](Element& e) {
      if (e.Tag() == "style") document.AddStyleSheet(StyleSheet::Parse(e.TextContent()));
      return false;
    });
    LayoutEngine engine(fonts, nullptr, document.Url());
    root = engine.Layout(document.Root(), kViewportWidth, kViewportHeight);
  }
  static std::string style(const std::string& html) {
    size_t bar = html.find('|');
    return bar == std::string::npos ? std::string() : html.substr(0, bar);
  }
  static std::string body(const std::string& html) {
    size_t bar = html.find('|');
    return bar == std::string::npos ? html : html.substr(bar + 1);
  }
  const LayoutBox* Box(const char* id) {
    Element* element = Selector::Parse(std::wstring(L"#") + std::wstring(id, id + strlen(id)))->First(document.Root());
    return element && root ? root->Find(element) : nullptr;
  }

  FontCache fonts;
  Document document;
  std::unique_ptr<LayoutBox> root;
};

struct BoxCase {
  const char* name;
  std::string html;  // "style|body"
  const char* id;
  RECT expected;
};

class LayoutBoxes : public testing::TestWithParam<BoxCase> {};

TEST_P(LayoutBoxes, BorderBoxIsWhereTheStylesPutIt) {
  const BoxCase& c = GetParam();
  LaidOut page(c.html);
  const LayoutBox* box = page.Box(c.id);
  ASSERT_NE(box, nullptr) << c.name;
  EXPECT_EQ(box->rect.left, c.expected.left) << c.name;
  EXPECT_EQ(box->rect.top, c.expected.top) << c.name;
  EXPECT_EQ(box->rect.right, c.expected.right) << c.name;
  EXPECT_EQ(box->rect.bottom, c.expected.bottom) << c.name;
}

const BoxCase kBoxCases[] = {
    {"MarginsPaddingBorderStack",
     "div { height: 20px } #a { margin: 5px; padding: 3px; border: 2px solid red }|<div id=a></div><div id=b></div>",
     "b", {0, 40, 400, 60}},
    {"BlockFillsWidthInsideMarginBorderPadding",
     "#a { margin: 5px; padding: 3px; border: 2px solid red; height: 20px }|<div id=a></div>", "a", {5, 5, 395, 35}},
    {"AutoMarginsCentre", "#a { width: 100px; height: 10px; margin: 0 auto }|<div id=a></div>", "a", {150, 0, 250, 10}},
    {"BorderBoxSizing", "#a { width: 100px; height: 40px; padding: 10px; border: 5px solid; box-sizing: border-box }|<div id=a></div>",
     "a", {0, 0, 100, 40}},
    {"MinWidthWinsOverWidth", "#a { width: 50px; min-width: 80px; height: 5px }|<div id=a></div>", "a", {0, 0, 80, 5}},
    {"MaxWidthLimitsAuto", "#a { max-width: 120px; height: 5px }|<div id=a></div>", "a", {0, 0, 120, 5}},
    {"PercentWidthAndHeight", "html, body { height: 100% } #a { width: 50%; height: 50% }|<div id=a></div>", "a",
     {0, 0, 200, 150}},
    {"DisplayNoneTakesNoRoom", "div { height: 10px } #gone { display: none }|<div id=gone></div><div id=b></div>", "b",
     {0, 0, 400, 10}},
    {"InlineBlocksWrapAtTheEdge",
     "#w { width: 100px } span { display: inline-block; width: 40px; height: 20px }|<div id=w><span></span><span></span><span id=c></span></div>",
     "c", {0, 20, 40, 40}},
    {"TextAlignCentreMovesInlineBlocks",
     "#w { text-align: center } span { display: inline-block; width: 40px; height: 20px }|<div id=w><span id=s></span></div>",
     "s", {180, 0, 220, 20}},
    {"VerticalAlignMiddleInTheLine",
     "span { display: inline-block; width: 10px } #tall { height: 30px } #mid { height: 10px; vertical-align: middle }|"
     "<div><span id=tall></span><span id=mid></span></div>",
     "mid", {10, 10, 20, 20}},
    {"RelativeShiftsFromItsPlace", "div { height: 10px } #r { position: relative; left: 7px; top: 3px }|<div></div><div id=r></div>",
     "r", {7, 13, 407, 23}},
    {"AbsoluteByPositionedAncestor",
     "#p { position: relative; width: 200px; height: 100px; margin-top: 10px } #a { position: absolute; right: 10px; bottom: 10px; width: 50px; height: 20px }|"
     "<div id=p><div id=a></div></div>",
     "a", {140, 80, 190, 100}},
    {"AbsoluteLeftRightStretches",
     "#p { position: relative; height: 50px } #a { position: absolute; left: 10px; right: 30px; top: 0; height: 5px }|<div id=p><div id=a></div></div>",
     "a", {10, 0, 370, 5}},
    {"FixedGoesByTheViewport",
     "#p { position: relative; width: 100px; height: 100px } #f { position: fixed; right: 0; bottom: 0; width: 50px; height: 50px }|"
     "<div id=p><div id=f></div></div>",
     "f", {350, 250, 400, 300}},
    {"AbsoluteWithoutOffsetsStaysWhereItWouldFlow",
     "div { height: 10px } #a { position: absolute; width: 20px }|<div></div><div id=a></div>", "a", {0, 10, 20, 20}},
    {"FlexRowGrowsTheMiddle",
     "#f { display: flex; width: 300px; height: 40px } #f div { width: 50px } #g { flex-grow: 1 }|<div id=f><div></div><div id=g></div><div></div></div>",
     "g", {50, 0, 250, 40}},
    {"FlexRowCentresAcross",
     "#f { display: flex; align-items: center; height: 40px } #f div { width: 50px; height: 10px }|<div id=f><div></div><div id=c></div></div>",
     "c", {50, 15, 100, 25}},
    {"FlexColumnStacks",
     "#f { display: flex; flex-direction: column } #f div { height: 15px }|<div id=f><div></div><div id=c></div></div>", "c",
     {0, 15, 400, 30}},
    {"FlexColumnGrowsIntoHeight",
     "#f { display: flex; flex-direction: column; height: 100px } #top { height: 20px } #g { flex-grow: 1 }|<div id=f><div id=top></div><div id=g></div></div>",
     "g", {0, 20, 400, 100}},
    {"FloatLeftLinesUp", "a { float: left; width: 30px; height: 10px }|<div><a></a><a id=second></a></div>", "second",
     {30, 0, 60, 10}},
    {"FloatRightGoesToTheEdge", "#r { float: right; width: 30px; height: 10px }|<div><a id=r></a></div>", "r",
     {370, 0, 400, 10}},
    {"ImageTakesItsAttributes", "|<div><img id=i width=30 height=20></div>", "i", {0, 0, 30, 20}},
    {"SiblingMarginsCollapseToTheLarger",
     "#a { height: 10px; margin-bottom: 20px } #b { height: 10px; margin-top: 15px }|<div id=a></div><div id=b></div>", "b",
     {0, 30, 400, 40}},
    {"NegativeMarginTakesFromThePositive",
     "#a { height: 10px; margin-bottom: 20px } #b { height: 10px; margin-top: -5px }|<div id=a></div><div id=b></div>", "b",
     {0, 25, 400, 35}},
    {"FirstChildMarginGoesThroughItsParent",
     "#p { margin-top: 10px } #c { margin-top: 25px; height: 5px }|<div id=p><div id=c></div></div>", "p", {0, 25, 400, 30}},
    {"ParentPaddingKeepsTheChildMarginInside",
     "#p { padding-top: 1px } #c { margin-top: 25px; height: 5px }|<div id=p><div id=c></div></div>", "c", {0, 26, 400, 31}},
    {"ClippingParentKeepsTheChildMarginInside",
     "#p { overflow: hidden } #c { margin-top: 25px; height: 5px }|<div id=p><div id=c></div></div>", "p", {0, 0, 400, 30}},
    {"LastChildMarginGoesThroughAnAutoHeightParent",
     "#p { margin-bottom: 5px } #c { height: 10px; margin-bottom: 30px } #n { height: 10px }|"
     "<div id=p><div id=c></div></div><div id=n></div>",
     "n", {0, 40, 400, 50}},
    {"EmptyBlockMarginsCollapseThroughIt",
     "#a { height: 10px; margin-bottom: 10px } #e { margin: 20px 0 } #b { height: 10px; margin-top: 5px }|"
     "<div id=a></div><div id=e></div><div id=b></div>",
     "b", {0, 30, 400, 40}},
    {"FlexItemsKeepTheirMarginsApart",
     "#f { display: flex; flex-direction: column } #f div { height: 10px; margin: 10px 0 }|<div id=f><div></div><div id=c></div></div>",
     "c", {0, 40, 400, 50}},
    {"ImageScalesToOneGivenSide", "#i { height: 10px; display: block }|<div><img id=i width=30 height=20></div>", "i", {0, 0, 15, 10}},
};

INSTANTIATE_TEST_SUITE_P(Layout, LayoutBoxes, testing::ValuesIn(kBoxCases),
                         [](const testing::TestParamInfo<BoxCase>& info) { return std::string(info.param.name); });

std::set<LONG> LineTops(const LayoutBox& box) {
  std::set<LONG> tops;
  for (const auto& run : box.runs) tops.insert(run.rect.top);
  return tops;
}

TEST(LayoutText, WrapsAtSpacesAndBetweenChineseCharactersAndKeepsInlineOwners) {
  LaidOut page("#n { width: 60px } #c { width: 30px } #one { width: 400px }|"
               "<div id=n>alpha beta gamma delta</div><div id=c>中文中文中文</div>"
               "<div id=one>hello <a id=link href=x>world</a></div>");
  const LayoutBox* narrow = page.Box("n");
  ASSERT_NE(narrow, nullptr);
  EXPECT_GE(LineTops(*narrow).size(), 3u);
  for (const auto& run : narrow->runs) EXPECT_LE(run.rect.right, narrow->rect.right + 1) << std::string(run.text.begin(), run.text.end());
  const LayoutBox* chinese = page.Box("c");
  ASSERT_NE(chinese, nullptr);
  EXPECT_GE(LineTops(*chinese).size(), 2u);
  EXPECT_EQ(chinese->rect.bottom - chinese->rect.top, static_cast<LONG>(LineTops(*chinese).size()) *
                                                          (chinese->runs[0].rect.bottom - chinese->runs[0].rect.top));
  const LayoutBox* one = page.Box("one");
  ASSERT_NE(one, nullptr);
  ASSERT_EQ(one->runs.size(), 2u);  // "hello" and the link's text, on one line
  EXPECT_EQ(one->runs[0].text, L"hello");
  EXPECT_EQ(one->runs[1].text, L"world");
  EXPECT_EQ(one->runs[1].owner->Tag(), "a");
  EXPECT_EQ(one->runs[0].rect.top, one->runs[1].rect.top);
  EXPECT_GT(one->runs[1].rect.left, one->runs[0].rect.right);  // the space between them
}

TEST(LayoutText, LineHeightAndBreaks) {
  LaidOut page("#a { line-height: 30px }|<div id=a>one<br>two</div>");
  const LayoutBox* box = page.Box("a");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->rect.bottom - box->rect.top, 60);
  ASSERT_EQ(box->runs.size(), 2u);
  EXPECT_EQ(box->runs[1].rect.top, 30);
}

TEST(LayoutText, InlineElementsTakeRoomForTheirEdgesAndDrawAPiecePerLine) {
  LaidOut page("#one span { background-color: red; padding: 3px 5px; border-left: 2px solid blue; margin-left: 4px } "
               "#two { width: 60px } #two span { border: 1px solid } #fit { display: inline-block } #fit i { background-color: red }|"
               "<div id=one>a<span id=s>bc</span>d</div><div id=two><span>alpha beta gamma</span></div>"
               "<div><span id=fit><i>x</i></span></div>");
  const LayoutBox* one = page.Box("one");
  ASSERT_NE(one, nullptr);
  ASSERT_EQ(one->decorations.size(), 1u);
  const InlineDecoration& piece = one->decorations[0];
  ASSERT_EQ(one->runs.size(), 3u);
  const RECT& a = one->runs[0].rect;
  const RECT& bc = one->runs[1].rect;
  const RECT& d = one->runs[2].rect;
  EXPECT_EQ(piece.rect.left, a.right + 4);         // after its margin
  EXPECT_EQ(bc.left, piece.rect.left + 2 + 5);     // its text after border and padding
  EXPECT_EQ(piece.rect.right, bc.right + 5);
  EXPECT_EQ(d.left, piece.rect.right);
  EXPECT_LT(piece.rect.top, bc.top + 1);           // its padding above and below the text
  EXPECT_TRUE(piece.first && piece.last);
  // A click on the padding reaches the element.
  Element* hit = page.root->HitTest({piece.rect.left + 3, (piece.rect.top + piece.rect.bottom) / 2});
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->Tag(), "span");

  const LayoutBox* two = page.Box("two");
  ASSERT_NE(two, nullptr);
  ASSERT_GE(two->decorations.size(), 2u);  // one piece per line
  EXPECT_TRUE(two->decorations.front().first);
  EXPECT_FALSE(two->decorations.front().last);
  EXPECT_FALSE(two->decorations.back().first);
  EXPECT_TRUE(two->decorations.back().last);
  EXPECT_LT(two->decorations.front().rect.top, two->decorations.back().rect.top);

  // A box laid out again at its content's width keeps one piece, not the first try's too.
  const LayoutBox* fit = page.Box("fit");
  ASSERT_NE(fit, nullptr);
  EXPECT_EQ(fit->decorations.size(), 1u);
}

TEST(LayoutText, ButtonCentresItsLabelInItsHeight) {
  LaidOut page("#b { height: 40px; padding: 0; border: 0 }|<div><button id=b>OK</button></div>");
  const LayoutBox* button = page.Box("b");
  ASSERT_NE(button, nullptr);
  ASSERT_EQ(button->runs.size(), 1u);
  const RECT& run = button->runs[0].rect;
  EXPECT_NEAR((run.top + run.bottom) / 2, (button->rect.top + button->rect.bottom) / 2, 1);
}

TEST(LayoutText, ShrinkToFitButtonAroundItsText) {
  LaidOut page("|<div><button id=b>OK</button> <input id=i></div>");
  const LayoutBox* button = page.Box("b");
  const LayoutBox* input = page.Box("i");
  ASSERT_NE(button, nullptr);
  ASSERT_NE(input, nullptr);
  EXPECT_LT(button->rect.right - button->rect.left, 60);  // not the whole line
  EXPECT_GT(input->rect.left, button->rect.right);
  EXPECT_EQ(input->rect.right - input->rect.left, kInputDefaultWidth + 2 * (kInputPadding + 1));
}

TEST(LayoutStyle, ChangedAttributeRestylesOnlyWhatDependsOnIt) {
  LaidOut page(".wide { width: 300px }|<div id=a style='height: 5px'><p id=inner>x</p></div><div id=b style='height: 5px'></div>");
  Element& a = *Selector::Parse(L"#a")->First(page.document.Root());
  Element& b = *Selector::Parse(L"#b")->First(page.document.Root());
  Element& inner = *Selector::Parse(L"#inner")->First(page.document.Root());
  auto styleB = ElementStyle::Of(b);
  auto styleInner = ElementStyle::Of(inner);
  a.SetAttribute("class", L"wide");
  EXPECT_EQ(ElementStyle::Of(b), styleB);            // a sibling keeps its cached style
  EXPECT_NE(ElementStyle::Of(inner), styleInner);    // a child inherits again
  EXPECT_EQ(ElementStyle::Of(a)->box.width.Resolve(0), 300);
}

// A list of `rows` rows of 30px in a box of 100px whose content scrolls.
std::string ScrollingList(int rows, const char* overflow = "overflow: auto") {
  std::string html = std::string("#s { height: 100px; ") + overflow + " } .r { height: 30px }|<div id=s>";
  for (int i = 0; i < rows; ++i) html += "<div class=r id=r" + std::to_string(i) + ">row " + std::to_string(i) + "</div>";
  return html + "</div>";
}

TEST(LayoutScroll, BarsAreTakenFromTheContentWhereOverflowAsksForThem) {
  struct Case {
    const char* name;
    std::string html;
    int barWidth, barHeight;
    int contentWidth;  // scrollWidth; 0: not checked
    int firstRowRight;  // 0: no row
  } cases[] = {
      {"AutoWithOverflowingRows", ScrollingList(10), kScrollBarSize, 0, 400 - kScrollBarSize, 400 - kScrollBarSize},
      {"AutoThatFits", ScrollingList(3), 0, 0, 400, 400},
      {"ScrollThatFitsStillShowsBothBars", ScrollingList(3, "overflow: scroll"), kScrollBarSize, kScrollBarSize,
       400 - kScrollBarSize, 400 - kScrollBarSize},
      {"HiddenClipsWithoutBars", ScrollingList(10, "overflow: hidden"), 0, 0, 0, 400},
      {"OverflowYAloneTurnsXToAuto", ScrollingList(10, "overflow-y: scroll"), kScrollBarSize, 0, 400 - kScrollBarSize,
       400 - kScrollBarSize},
      {"WideLineAsksForTheHorizontalBar",
       "#s { width: 100px; height: 100px; overflow-x: auto; overflow-y: hidden; white-space: nowrap } "
       "#w { display: inline-block; width: 250px; height: 10px }|<div id=s><span id=w></span></div>",
       0, kScrollBarSize, 250, 0},
  };
  for (const auto& c : cases) {
    LaidOut page(c.html);
    const LayoutBox* box = page.Box("s");
    ASSERT_NE(box, nullptr) << c.name;
    EXPECT_EQ(box->scroll.barWidth, c.barWidth) << c.name;
    EXPECT_EQ(box->scroll.barHeight, c.barHeight) << c.name;
    if (c.contentWidth) {
      EXPECT_EQ(box->scroll.content.cx, c.contentWidth) << c.name;
    }
    if (c.firstRowRight) {
      EXPECT_EQ(page.Box("r0")->rect.right, c.firstRowRight) << c.name;
    }
    RECT client = box->ClientRect();  // the bars sit inside the box
    EXPECT_EQ(box->rect.right - client.right, c.barWidth) << c.name;
    EXPECT_EQ(box->rect.bottom - client.bottom, c.barHeight) << c.name;
  }
}

TEST(LayoutScroll, OffsetIsHeldInRangeAndScrolledContentIsHitWhereItShows) {
  LaidOut page(ScrollingList(10));
  Element& list = *Selector::Parse(L"#s")->First(page.document.Root());
  auto relayout = [&] {
    LayoutEngine engine(page.fonts, nullptr, page.document.Url());
    page.root = engine.Layout(page.document.Root(), kViewportWidth, kViewportHeight);
  };
  auto idAt = [&](int x, int y) {
    const Element* hit = page.root->HitTest({x, y});
    const std::wstring* id = hit ? hit->Attribute("id") : nullptr;
    return id ? *id : std::wstring();
  };
  list.SetScrollPosition({0, 45});
  relayout();
  EXPECT_EQ(page.Box("s")->scroll.offset.y, 45);
  EXPECT_EQ(page.Box("s")->scroll.content.cy, 300);
  EXPECT_EQ(page.Box("r0")->rect.top, -45);
  EXPECT_EQ(page.Box("r3")->rect.top, 45);
  EXPECT_EQ(idAt(20, 50), L"r3");
  EXPECT_EQ(idAt(20, -20), L"");  // row 0 lies there, scrolled out of the box's view
  EXPECT_EQ(idAt(400 - kScrollBarSize / 2, 50), L"s");  // the bar is the box's own

  list.SetScrollPosition({0, 100000});  // past the end: the last row ends at the box's bottom
  relayout();
  EXPECT_EQ(page.Box("s")->scroll.offset.y, 200);
  EXPECT_EQ(list.ScrollPosition().y, 200);
  EXPECT_EQ(page.Box("r9")->rect.bottom, 100);
  list.SetScrollPosition({0, -5});
  relayout();
  EXPECT_EQ(page.Box("r0")->rect.top, 0);
}

TEST(LayoutStyle, PlaceAmongSiblingsIsStyledAgainWhenChildrenComeAndGo) {
  LaidOut page("li { height: 5px } li:first-child { height: 10px } li:nth-child(even) { height: 20px } "
               "li:last-child { height: 30px }|<ul id=list><li id=a></li><li id=b></li><li id=c></li></ul>");
  Element& list = *Selector::Parse(L"#list")->First(page.document.Root());
  Element& a = *Selector::Parse(L"#a")->First(page.document.Root());
  Element& b = *Selector::Parse(L"#b")->First(page.document.Root());
  Element& c = *Selector::Parse(L"#c")->First(page.document.Root());
  auto height = [](Element& e) { return ElementStyle::Of(e)->box.height.Resolve(0); };
  EXPECT_EQ(height(a), 10);
  EXPECT_EQ(height(b), 20);
  EXPECT_EQ(height(c), 30);
  list.InsertChild(0, Element::CreateElement("li"));  // a is second now
  EXPECT_EQ(height(a), 20);
  EXPECT_EQ(height(b), 5);
  EXPECT_EQ(height(c), 30);  // even, but last: the later rule
  c.Detach();  // b is last
  EXPECT_EQ(height(b), 30);
}

}  // namespace
