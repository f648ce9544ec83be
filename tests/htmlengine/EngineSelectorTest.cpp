// Selectors on a table of cases, through SciterSelectElements (first match).
#include <string>
#include <vector>

#include "tests/htmlengine/EngineFixture.h"

using namespace enginetest;

namespace {

const char kSelectorPage[] = R"(<html><body>
<div id="main" class="frame dark">
  <ul id="tabs" class="strip">
    <li id="t0" class="tab home-tab" data-kind="home">home</li>
    <li id="t1" class="tab" data-kind="game-web" title="Game one">g1</li>
    <li id="t2" class="tab active" data-kind="game-h5">g2</li>
  </ul>
  <p id="para"><span id="deep"><em id="em">e</em></span></p>
  <input id="in1" disabled>
  <input id="in2" type="text">
  <input id="in3" type="checkbox" checked>
</div>
<div id="second" class="frame"><span id="s2">x</span></div>
</body></html>)";

BOOL CALLBACK StopAtFirst(ElementHandle, void*) { return TRUE; }

struct Seen {
  std::vector<std::wstring> ids;
  size_t stopAfter;
};

BOOL CALLBACK CollectIds(ElementHandle e, void* param) {
  auto* s = static_cast<Seen*>(param);
  s->ids.push_back(Attribute(e, "id"));
  return s->ids.size() >= s->stopAfter;
}

std::wstring FirstId(ElementHandle root, const char* selector) {
  ElementHandle found = Select(root, selector);
  return found ? Attribute(found, "id") : L"(none)";
}

class EngineSelectors : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_.Write(L"s.html", kSelectorPage);
    ASSERT_TRUE(Api().SciterLoadFile(doc_.Get(), PageUrl(folder_, L"s.html").c_str()));
    root_ = Root(doc_.Get());
  }
  TempFolder folder_;
  HeadlessDocument doc_;
  ElementHandle root_ = nullptr;
};

TEST_F(EngineSelectors, Table) {
  ElementHandle root = root_;
  struct Case {
    const char* selector;
    const wchar_t* first;
  } cases[] = {
      {"li", L"t0"},
      {"#t2", L"t2"},
      {"#nothing", L"(none)"},
      {".tab", L"t0"},
      {".tab.active", L"t2"},
      {"li.home-tab", L"t0"},
      {"span.tab", L"(none)"},
      {"[title]", L"t1"},
      {"[data-kind=game-web]", L"t1"},
      {"[data-kind=\"game-h5\"]", L"t2"},
      {"[data-kind^=game]", L"t1"},
      {"[data-kind$=h5]", L"t2"},
      {"[data-kind*=me-w]", L"t1"},
      {"[data-kind|=game]", L"t1"},
      {"[class~=active]", L"t2"},
      {"div span", L"deep"},
      {"p > span > em", L"em"},
      {"div > em", L"(none)"},
      {"#main em", L"em"},
      {".frame > span", L"s2"},
      {"#second, #para", L"para"},  // document order, not list order
      {"*", L""},  // <head> comes first
      {"#main > *", L"tabs"},
      {"input:disabled", L"in1"},
      {"input:focus", L"(none)"},
      {"li:hover", L"(none)"},
      {"UL#TABS > LI", L"(none)"},  // ids are case-sensitive
      {"ul#tabs > li:active", L"(none)"},
      {"input:checked", L"in3"},
      {"li:first-child", L"t0"},
      {"li:last-child", L"t2"},
      {"li:nth-child(2)", L"t1"},
      {"li:nth-child(4)", L"(none)"},
      {"li:nth-child(even)", L"t1"},
      {"li:nth-child(odd):last-child", L"t2"},
      {"#main > :nth-child(ODD)", L"tabs"},
      {"#main > :last-child", L"in3"},
      {"span:first-child:last-child", L"deep"},  // an only child
      {"html:first-child", L"(none)"},           // the root is nobody's child
  };
  for (const auto& c : cases) EXPECT_EQ(FirstId(root, c.selector), c.first) << c.selector;
}

TEST_F(EngineSelectors, InvalidSelectorsAreRefused) {
  ElementHandle root = root_;
  for (const char* bad : {"", "li::before", "li:nth-child(0)", "li:nth-child(2n+1)", "li:nth-child()",
                          "li:nth-child(2", "li:first-child(1)", "[x=", "a >", ",li", "#"})
    EXPECT_EQ(Api().SciterSelectElements(root, bad, StopAtFirst, nullptr),
              ENGINE_INVALID_PARAMETER)
        << bad;
}

TEST_F(EngineSelectors, CallbackSeesMatchesInOrderUntilItStops) {
  Seen seen{{}, 2};
  ASSERT_EQ(Api().SciterSelectElements(root_, "li", CollectIds, &seen), ENGINE_OK);
  EXPECT_EQ(seen.ids, (std::vector<std::wstring>{L"t0", L"t1"}));
  // The search stays below the scope element.
  ElementHandle second = Select(root_, "#second");
  EXPECT_EQ(FirstId(second, "span"), L"s2");
  EXPECT_EQ(FirstId(second, "div"), L"(none)");
}

TEST_F(EngineSelectors, LookupsByIdFollowTheTreeAsItChanges) {
  ElementHandle para = Select(root_, "#para");
  // A changed id, a removed attribute, and an element that leaves and comes back.
  ASSERT_EQ(Api().SciterSetAttributeByName(para, "id", L"renamed"), ENGINE_OK);
  EXPECT_EQ(Select(root_, "#para"), nullptr);
  EXPECT_EQ(Select(root_, "#renamed"), para);
  ASSERT_EQ(Api().SciterSetAttributeByName(para, "id", nullptr), ENGINE_OK);
  EXPECT_EQ(Select(root_, "#renamed"), nullptr);
  ElementHandle deep = Select(root_, "#deep");
  Api().Sciter_UseElement(deep);
  ASSERT_EQ(Api().SciterDeleteElement(deep), ENGINE_OK);
  EXPECT_EQ(Select(root_, "#deep"), nullptr);
  EXPECT_EQ(Select(root_, "#em"), nullptr);  // what went with it, too
  ASSERT_EQ(Api().SciterInsertElement(deep, Select(root_, "#second"), 0), ENGINE_OK);
  EXPECT_EQ(FirstId(root_, "#second > #deep #em"), L"em");
  Api().Sciter_UnuseElement(deep);

  // The same id twice: lookups go by document order, whichever came into the tree first.
  ASSERT_EQ(Api().SciterSetElementHtml(Select(root_, "#second"), reinterpret_cast<const BYTE*>("<b id=twin>2</b>"), 16,
                                       ENGINE_HTML_REPLACE_CONTENT),
            ENGINE_OK);
  ASSERT_EQ(Api().SciterSetElementHtml(Select(root_, "#tabs"), reinterpret_cast<const BYTE*>("<i id=twin>1</i>"), 16,
                                       ENGINE_HTML_REPLACE_CONTENT),
            ENGINE_OK);
  EXPECT_EQ(Text(Select(root_, "#twin")), L"1");
  EXPECT_EQ(Text(Select(Select(root_, "#second"), "#twin")), L"2");  // below the scope only
  Seen both{{}, 10};
  Api().SciterSelectElements(root_, "#twin", CollectIds, &both);
  EXPECT_EQ(both.ids.size(), 2u);
}

}  // namespace
