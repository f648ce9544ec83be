// The engine's insides that the table does not show: the style cascade, inline
// event handlers, and URL resolution.
#include <gtest/gtest.h>

#include "outside/htmlengine/ElementStyle.h"
#include "outside/htmlengine/HtmlParser.h"
#include "outside/htmlengine/ResourceLoader.h"
#include "outside/htmlengine/StyleResolver.h"
#include "outside/htmlengine/TagAttributeLimit.h"
#include "outside/htmlengine/ValueRecord.h"
#include "outside/htmlengine/ViewRegistry.h"
#include "tests/htmlengine/EngineFixture.h"

using namespace htmlengine;

namespace {

Element* Find(Element& root, const wchar_t* selector) { return Selector::Parse(selector)->First(root); }

TEST(EngineCascade, SpecificityOrderImportanceInheritanceAndShorthands) {
  auto root = HtmlParser::ParseDocument(R"(<html><body>
    <div id="box" class="panel" style="padding: 1px 2px">
      <p id="text" class="note">x</p>
    </div></body></html>)");
  Document document(root, L"file://C:\\x\\p.html");
  document.AddStyleSheet(StyleSheet::Parse(LR"(
    /* a comment { with braces } */
    @media print { div { color: blue } }
    div { color: red; margin: 1px 2px 3px; border: 2px solid #333; font: italic bold 12px/16px "Microsoft YaHei", sans-serif }
    .panel { color: green; background: #fff url(img/bg.png) no-repeat left top }
    div.panel { color: navy }
    #box { color: purple }
    .panel { color: yellow !important }
    p { margin-left: inherit; display: block }
    .note { display: inline }
  )"));
  Element& box = *Find(*root, L"#box");
  Element& text = *Find(*root, L"#text");
  ComputedStyle style = StyleResolver::Compute(box);
  EXPECT_EQ(style["color"], L"yellow");  // important beats the id rule
  EXPECT_EQ(style["margin-top"], L"1px");
  EXPECT_EQ(style["margin-right"], L"2px");
  EXPECT_EQ(style["margin-bottom"], L"3px");
  EXPECT_EQ(style["margin-left"], L"2px");
  EXPECT_EQ(style["padding-left"], L"2px");
  EXPECT_EQ(style["border-bottom-width"], L"2px");
  EXPECT_EQ(style["border-left-style"], L"solid");
  EXPECT_EQ(style["border-top-color"], L"#333");
  EXPECT_EQ(style["font-style"], L"italic");
  EXPECT_EQ(style["font-weight"], L"bold");
  EXPECT_EQ(style["font-size"], L"12px");
  EXPECT_EQ(style["line-height"], L"16px");
  EXPECT_EQ(style["font-family"], L"\"Microsoft YaHei\", sans-serif");
  EXPECT_EQ(style["background-color"], L"#fff");
  EXPECT_EQ(style["background-image"], L"url(img/bg.png)");
  EXPECT_EQ(style["background-repeat"], L"no-repeat");
  EXPECT_EQ(style["background-position"], L"left top");

  ComputedStyle inner = StyleResolver::Compute(text);
  EXPECT_EQ(inner["color"], L"yellow");       // inherited text property
  EXPECT_EQ(inner["font-size"], L"12px");
  EXPECT_EQ(inner.count("margin-top"), 0u);   // box properties do not inherit
  EXPECT_EQ(inner["margin-left"], L"2px");    // unless asked to
  EXPECT_EQ(inner["display"], L"inline");     // class beats type

  // Run-time styles beat everything but important rules.
  box.SetRuntimeStyle("margin-left", L"-248px");
  box.SetRuntimeStyle("color", L"black");
  style = StyleResolver::Compute(box);
  EXPECT_EQ(style["margin-left"], L"-248px");
  EXPECT_EQ(style["color"], L"yellow");
  box.SetRuntimeStyle("margin", L"5px");
  EXPECT_EQ(StyleResolver::Compute(box)["margin-bottom"], L"5px");

  // States take part in matching.
  document.AddStyleSheet(StyleSheet::Parse(L"#text:hover { color: white }"));
  EXPECT_EQ(StyleResolver::Compute(text)["color"], L"yellow");
  text.SetState(kStateHover, true);
  EXPECT_EQ(StyleResolver::Compute(text)["color"], L"white");
}

BOOL CALLBACK RecordClicks(void* tag, ElementHandle, UINT group, void* params) {
  if (group != ENGINE_EVENTS_ELEMENT) return FALSE;
  auto* event = static_cast<EngineElementEventParams*>(params);
  if (event->event == ENGINE_EVENT_CLICK) static_cast<std::vector<ElementHandle>*>(tag)->push_back(event->target);
  return FALSE;
}

TEST(EngineEvents, InlineHandlersRunWithThisAndBubble) {
  TempFolder folder;
  folder.Write(L"p.html", R"HTML(<div id="outer" onclick="log.push('outer:' + this.id + ':' + event.target.id)">
      <a id="link" onclick="log.push('link:' + this.id); this.setAttribute('class', 'clicked')"
         onmousedown="log.push('down')" onhover="log.push('hover')"
         onkeydown="log.push('key' + event.keyCode)"></a>
      <input id="in" onchange="log.push('change:' + this.value)">
    </div><script>var log = []; function read() { return log.join('|'); }</script>)HTML");
  HWND key = ViewRegistry::CreateDocument();
  auto view = ViewRegistry::Find(key);
  ASSERT_TRUE(view->LoadFile(enginetest::PageUrl(folder, L"p.html")));
  Element& root = view->CurrentDocument()->Root();
  Element& link = *Find(root, L"#link");
  std::vector<ElementHandle> clicks;  // the window's handler sees element events after the page
  ASSERT_TRUE(view->AttachHandler(RecordClicks, &clicks, ENGINE_EVENTS_ELEMENT));
  view->FireElementEvent(link, ENGINE_EVENT_CLICK);
  EXPECT_EQ(clicks, std::vector<ElementHandle>{link.Handle()});
  view->FireElementEvent(link, ENGINE_EVENT_MOUSE_DOWN);
  view->FireElementEvent(link, ENGINE_EVENT_MOUSE_ENTER);
  View::KeyInfo enter{13, 0, false};
  view->FireElementEvent(link, ENGINE_EVENT_KEY_DOWN, &enter);
  Element& input = *Find(root, L"#in");
  input.SetEditedValue(L"v");
  view->FireElementEvent(input, ENGINE_EVENT_CHANGE);
  EngineValue result{};
  ASSERT_TRUE(view->CallFunction("read", 0, nullptr, &result));
  EXPECT_EQ(ValueRecord::Text(result), L"link:link|outer:outer:link|down|hover|key13|change:v");
  ValueRecord::Clear(&result);
  EXPECT_TRUE(link.HasClass(L"clicked"));
  ViewRegistry::Destroy(key);
}

TEST(EngineUrls, RelativeReferencesResolveAgainstThePage) {
  struct Case {
    const wchar_t* base;
    const wchar_t* reference;
    const wchar_t* resolved;
  } cases[] = {
      {L"file://C:\\app\\res\\html\\head.html", L"css/main.css", L"file://C:\\app\\res\\html\\css\\main.css"},
      {L"file://C:\\app\\res\\html\\head.html", L"../img/a.png", L"file://C:\\app\\res\\img\\a.png"},
      {L"file://C:\\app\\res\\html\\head.html", L"./js/x.js", L"file://C:\\app\\res\\html\\js\\x.js"},
      {L"file:///C:/app/html/p.html", L"x.js", L"file:///C:/app/html/x.js"},
      {L"file:///C:/app/html/p.html", L"/root.js", L"file:///C:/root.js"},
      {L"file://C:\\app\\p.html", L"res:lib.js", L"res:lib.js"},
      {L"file://C:\\app\\p.html", L"this://app/a.css", L"this://app/a.css"},
      {L"http://host/a/b.html", L"../c.js", L"http://host/c.js"},
  };
  for (const auto& c : cases) EXPECT_EQ(ResourceLoader::Resolve(c.base, c.reference), c.resolved) << c.reference;
  EXPECT_EQ(ResourceLoader::FileUrlToPath(L"file:///C:/app/p.html"), L"C:\\app\\p.html");
  EXPECT_EQ(ResourceLoader::FileUrlToPath(L"file://C:\\app\\p.html"), L"C:\\app\\p.html");
}

TEST(EngineParser, DeclaredCodePageIsHonoured) {
  // "中" in code page 936 is D6 D0.
  auto root = HtmlParser::ParseDocument("<html><head><meta charset=\"gb2312\"></head><body><p>\xD6\xD0</p></body></html>");
  EXPECT_EQ(Find(*root, L"p")->TextContent(), L"中");
}

}  // namespace

namespace {

TEST(EngineDeepTree, StyleOfAnElementVeryDeepDownNeedsNoDeepStack) {
  auto root = HtmlParser::ParseDocument("<html><body></body></html>");
  Document document(root, L"file://C:\\x\\p.html");
  document.AddStyleSheet(StyleSheet::Parse(L"div { color: red }"));
  Element* at = Find(*root, L"body");
  for (int i = 0; i < 20000; ++i) {
    Ref<Element> next = Element::CreateElement("div");
    at->AppendNode(next);
    at = next.Get();
  }
  EXPECT_EQ(ElementStyle::Of(*at)->computed.at("color"), L"red");
}

struct LimitCase {
  const char* name;
  const char* html;
  const char* expected;  // null: nothing to cut
};

// With a limit of two attributes per tag.
const LimitCase kLimitCases[] = {
    {"FewAttributesUntouched", "<a x=1 y=2>t</a><b z>", nullptr},
    {"ExtraAttributesCut", "<a x=1 y='2' z=\"3\" w>t</a>", "<a x=1 y='2' >t</a>"},
    {"QuotedValuesWithoutBlanksCountEach", "<a x=\"1\"y=\"2\"z=\"3\">", "<a x=\"1\"y=\"2\">"},
    {"TagEndInsideQuotesIsNoEnd", "<a x='>' y=2 z=3>", "<a x='>' y=2 >"},
    {"BlanksAroundEqualsKeepOneAttribute", "<a x = 1 y = 2 z = 3>", "<a x = 1 y = 2 >"},
    {"ScriptAndCommentsAreNotTags", "<script>'<a x y z>'</script><!-- <a x y z> --><p x>", nullptr},
    {"EndTagsAndTextAreSkipped", "a < b </a x y z> <3", nullptr},
};

class TagAttributeLimitCases : public testing::TestWithParam<LimitCase> {};

TEST_P(TagAttributeLimitCases, CutsEveryTagToTheLimit) {
  const LimitCase& c = GetParam();
  std::optional<std::string> out = LimitTagAttributes(c.html, 2);
  if (!c.expected)
    EXPECT_FALSE(out.has_value()) << c.name;
  else
    EXPECT_EQ(out.value_or("(nothing cut)"), c.expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Markup, TagAttributeLimitCases, testing::ValuesIn(kLimitCases),
                         [](const testing::TestParamInfo<LimitCase>& info) { return info.param.name; });

}  // namespace
