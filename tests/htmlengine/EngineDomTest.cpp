// Documents and DOM operations through the function table, headless.
#include <string>

#include "tests/htmlengine/EngineFixture.h"

using namespace enginetest;

namespace {

void CALLBACK IgnoreText(const wchar_t*, UINT, void*) {}

const char kPage[] = R"(<!DOCTYPE html>
<html><head><title>t</title></head>
<body>
  <div id="bar" class="top wide"><span id="s1">Hello</span> <b>world</b></div>
  <ul id="list"><li id="a">A</li><li id="b">B</li><li id="c">C</li></ul>
  <div id="styled" style="display: none; margin-left: 4px">x</div>
  <input id="name" value="initial">
  <input id="check" type="checkbox" checked>
  <select id="pick"><option value="1">one</option><option value="2" selected>two</option></select>
  <p id="para">中文 text</p>
</body></html>)";

class EngineDom : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_.Write(L"page.html", kPage);
    ASSERT_TRUE(Api().SciterLoadFile(doc_.Get(), PageUrl(folder_, L"page.html").c_str()));
    root_ = Root(doc_.Get());
    ASSERT_NE(root_, nullptr);
  }
  ElementHandle Byid(const char* id) { return Select(root_, (std::string("#") + id).c_str()); }

  TempFolder folder_;
  HeadlessDocument doc_;
  ElementHandle root_ = nullptr;
};

TEST(EngineTable, EntryGivesTheWholeTable) {
  EXPECT_EQ(Api().size, sizeof(SciterApiTable));
  EXPECT_NE(Api().ValueToString, nullptr);
}

TEST(EngineLoad, MissingFileIsFalseAndKeepsNothing) {
  HeadlessDocument doc;
  TempFolder folder;
  EXPECT_FALSE(Api().SciterLoadFile(doc.Get(), PageUrl(folder, L"nope.html").c_str()));
  ElementHandle root = nullptr;
  EXPECT_EQ(Api().SciterGetRootElement(doc.Get(), &root), ENGINE_NOT_FOUND);
  EXPECT_FALSE(Api().SciterLoadFile(nullptr, PageUrl(folder, L"nope.html").c_str()));
}

TEST(EngineLoad, AcceptsBothFileUrlForms) {
  TempFolder folder;
  folder.Write(L"p.html", "<p id=x>1</p>");
  std::wstring slashed = folder.Path();
  for (auto& c : slashed)
    if (c == L'\\') c = L'/';
  for (const std::wstring& url : {PageUrl(folder, L"p.html"), L"file:///" + slashed + L"/p.html"}) {
    HeadlessDocument doc;
    ASSERT_TRUE(Api().SciterLoadFile(doc.Get(), url.c_str())) << url;
    EXPECT_EQ(Text(Select(Root(doc.Get()), "#x")), L"1");
  }
}

TEST_F(EngineDom, TreeNavigation) {
  EXPECT_EQ(Tag(root_), L"html");
  ElementHandle list = Byid("list");
  UINT count = 0;
  ASSERT_EQ(Api().SciterGetChildrenCount(list, &count), ENGINE_OK);
  EXPECT_EQ(count, 3u);
  ElementHandle second = nullptr;
  ASSERT_EQ(Api().SciterGetNthChild(list, 1, &second), ENGINE_OK);
  EXPECT_EQ(Attribute(second, "id"), L"b");
  UINT index = 99;
  ASSERT_EQ(Api().SciterGetElementIndex(second, &index), ENGINE_OK);
  EXPECT_EQ(index, 1u);
  ElementHandle parent = nullptr;
  ASSERT_EQ(Api().SciterGetParentElement(second, &parent), ENGINE_OK);
  EXPECT_EQ(parent, list);
  ASSERT_EQ(Api().SciterGetParentElement(root_, &parent), ENGINE_OK);
  EXPECT_EQ(parent, nullptr);
  EXPECT_EQ(Api().SciterGetNthChild(list, 3, &second), ENGINE_INVALID_PARAMETER);
  // Text runs between elements are not children.
  ASSERT_EQ(Api().SciterGetChildrenCount(Byid("bar"), &count), ENGINE_OK);
  EXPECT_EQ(count, 2u);
}

TEST_F(EngineDom, TextGetAndSet) {
  EXPECT_EQ(Text(Byid("bar")), L"Hello world");
  EXPECT_EQ(Text(Byid("para")), L"中文 text");
  ElementHandle bar = Byid("bar");
  ASSERT_EQ(Api().SciterSetElementText(bar, L"新的", 2), ENGINE_OK);
  EXPECT_EQ(Text(bar), L"新的");
  UINT count = 9;
  Api().SciterGetChildrenCount(bar, &count);
  EXPECT_EQ(count, 0u);
}

TEST_F(EngineDom, Attributes) {
  ElementHandle bar = Byid("bar");
  EXPECT_EQ(Attribute(bar, "class"), L"top wide");
  ASSERT_EQ(Api().SciterSetAttributeByName(bar, "class", L"home-tab"), ENGINE_OK);
  EXPECT_EQ(Attribute(bar, "class"), L"home-tab");
  EXPECT_EQ(Select(root_, ".home-tab"), bar);
  ASSERT_EQ(Api().SciterSetAttributeByName(bar, "data-x", L"1"), ENGINE_OK);
  EXPECT_EQ(Attribute(bar, "data-x"), L"1");
  ASSERT_EQ(Api().SciterSetAttributeByName(bar, "data-x", nullptr), ENGINE_OK);
  std::wstring unused;
  EXPECT_EQ(Api().SciterGetAttributeByNameCB(bar, "data-x", IgnoreText, &unused),
            ENGINE_NOT_FOUND);
}

TEST_F(EngineDom, InlineStylesReadBackAsWritten) {
  ElementHandle bar = Byid("bar");
  EXPECT_EQ(Style(bar, "margin-left"), L"");  // unset: empty
  ASSERT_EQ(Api().SciterSetStyleAttribute(bar, "margin-left", L"-248px"), ENGINE_OK);
  EXPECT_EQ(Style(bar, "margin-left"), L"-248px");
  ASSERT_EQ(Api().SciterSetStyleAttribute(bar, "display", L"none"), ENGINE_OK);
  EXPECT_EQ(Style(bar, "display"), L"none");
  ASSERT_EQ(Api().SciterSetStyleAttribute(bar, "display", L""), ENGINE_OK);
  EXPECT_EQ(Style(bar, "display"), L"");
  // The page's own style attribute counts until a run-time style replaces it.
  ElementHandle styled = Byid("styled");
  EXPECT_EQ(Style(styled, "display"), L"none");
  EXPECT_EQ(Style(styled, "margin-left"), L"4px");
  Api().SciterSetStyleAttribute(styled, "display", L"block");
  EXPECT_EQ(Style(styled, "display"), L"block");
}

TEST_F(EngineDom, InnerHtmlReplacesContent) {
  ElementHandle list = Byid("list");
  std::string html = "<li id=\"n1\" class=\"tab\">一</li><li id=\"n2\">二</li>";
  ASSERT_EQ(Api().SciterSetElementHtml(list, reinterpret_cast<const BYTE*>(html.data()), static_cast<UINT>(html.size()),
                                       ENGINE_HTML_REPLACE_CONTENT),
            ENGINE_OK);
  UINT count = 0;
  Api().SciterGetChildrenCount(list, &count);
  EXPECT_EQ(count, 2u);
  EXPECT_EQ(Text(Byid("n2")), L"二");
  EXPECT_EQ(Byid("a"), nullptr);
  EXPECT_EQ(Api().SciterSetElementHtml(list, reinterpret_cast<const BYTE*>("x"), 1, 7), ENGINE_INVALID_PARAMETER);
}

TEST_F(EngineDom, CreateInsertCloneDelete) {
  ElementHandle list = Byid("list");
  ElementHandle made = nullptr;
  ASSERT_EQ(Api().SciterCreateElement("li", L"new", &made), ENGINE_OK);
  ASSERT_EQ(Api().SciterSetAttributeByName(made, "id", L"made"), ENGINE_OK);
  ASSERT_EQ(Api().SciterInsertElement(made, list, 0), ENGINE_OK);
  ASSERT_EQ(Api().Sciter_UnuseElement(made), ENGINE_OK);  // the creator's hold; the list holds it now
  ElementHandle first = nullptr;
  Api().SciterGetNthChild(list, 0, &first);
  EXPECT_EQ(first, made);

  ElementHandle copy = nullptr;
  ASSERT_EQ(Api().SciterCloneElement(list, &copy), ENGINE_OK);
  UINT count = 0;
  Api().SciterGetChildrenCount(copy, &count);
  EXPECT_EQ(count, 4u);
  ASSERT_EQ(Api().SciterSetAttributeByName(copy, "id", L"list2"), ENGINE_OK);
  ASSERT_EQ(Api().SciterInsertElement(copy, Select(root_, "body"), ENGINE_APPEND), ENGINE_OK);
  Api().Sciter_UnuseElement(copy);
  EXPECT_EQ(Text(Select(root_, "#list2 > li")), L"new");
  ElementHandle body = Select(root_, "body");
  UINT bodyCount = 0;
  Api().SciterGetChildrenCount(body, &bodyCount);
  ElementHandle last = nullptr;
  Api().SciterGetNthChild(body, bodyCount - 1, &last);
  EXPECT_EQ(last, copy);

  // An element cannot go inside itself.
  EXPECT_EQ(Api().SciterInsertElement(list, made, ENGINE_APPEND), ENGINE_FAILED);

  ASSERT_EQ(Api().SciterDeleteElement(Byid("b")), ENGINE_OK);
  Api().SciterGetChildrenCount(list, &count);
  EXPECT_EQ(count, 3u);
  EXPECT_EQ(Select(root_, "#list > #b"), nullptr);
  EXPECT_EQ(Api().SciterDeleteElement(root_), ENGINE_FAILED);
}

TEST_F(EngineDom, HeldHandleOutlivesRemovalUntilLastUnuse) {
  ElementHandle c = Byid("c");
  ASSERT_EQ(Api().Sciter_UseElement(c), ENGINE_OK);
  ASSERT_EQ(Api().SciterDeleteElement(c), ENGINE_OK);
  EXPECT_EQ(Text(c), L"C");
  ElementHandle parent = reinterpret_cast<ElementHandle>(1);
  EXPECT_EQ(Api().SciterGetParentElement(c, &parent), ENGINE_OK);
  EXPECT_EQ(parent, nullptr);
  ASSERT_EQ(Api().Sciter_UnuseElement(c), ENGINE_OK);
  // Gone now: the handle is refused, not followed.
  UINT count = 0;
  EXPECT_EQ(Api().SciterGetChildrenCount(c, &count), ENGINE_INVALID_HANDLE);
  EXPECT_EQ(Api().Sciter_UnuseElement(c), ENGINE_INVALID_HANDLE);
  // An unuse without a use is refused rather than freeing what the document holds.
  EXPECT_EQ(Api().Sciter_UnuseElement(Byid("a")), ENGINE_FAILED);
  EXPECT_EQ(Text(Byid("a")), L"A");
}

TEST_F(EngineDom, HandlesOutliveTheirDocument) {
  ElementHandle a = Byid("a");
  Api().Sciter_UseElement(a);
  TempFolder other;
  other.Write(L"other.html", "<p id=z>z</p>");
  ASSERT_TRUE(Api().SciterLoadFile(doc_.Get(), PageUrl(other, L"other.html").c_str()));
  EXPECT_EQ(Text(a), L"A");
  EXPECT_EQ(Byid("a"), nullptr);
  Api().Sciter_UnuseElement(a);
}

TEST_F(EngineDom, Values) {
  EngineValue value;
  // An input's edited value is not its attribute.
  ElementHandle name = Byid("name");
  ASSERT_EQ(Api().SciterGetValue(name, &value), ENGINE_OK);
  EXPECT_EQ(ValueText(value), L"initial");
  Api().ValueClear(&value);
  Api().ValueInit(&value);
  Api().ValueStringDataSet(&value, L"平台账号：bob", 8, 0);
  ASSERT_EQ(Api().SciterSetValue(name, &value), ENGINE_OK);
  Api().ValueClear(&value);
  Api().SciterGetValue(name, &value);
  EXPECT_EQ(ValueText(value), L"平台账号：bob");
  Api().ValueClear(&value);
  EXPECT_EQ(Attribute(name, "value"), L"initial");

  Api().SciterGetValue(Byid("check"), &value);
  EXPECT_EQ(value.type, ENGINE_VALUE_BOOL);
  EXPECT_EQ(value.number, 1);
  Api().ValueIntDataSet(&value, 0, ENGINE_VALUE_BOOL, 0);
  Api().SciterSetValue(Byid("check"), &value);
  Api().SciterGetValue(Byid("check"), &value);
  EXPECT_EQ(value.number, 0);

  Api().SciterGetValue(Byid("pick"), &value);
  EXPECT_EQ(ValueText(value), L"2");
  Api().ValueClear(&value);
  Api().ValueStringDataSet(&value, L"1", 1, 0);
  Api().SciterSetValue(Byid("pick"), &value);
  Api().ValueClear(&value);
  Api().SciterGetValue(Byid("pick"), &value);
  EXPECT_EQ(ValueText(value), L"1");
  Api().ValueClear(&value);

  // Other elements give and take their text.
  Api().SciterGetValue(Byid("s1"), &value);
  EXPECT_EQ(ValueText(value), L"Hello");
  Api().ValueClear(&value);
  Api().ValueIntDataSet(&value, 42, ENGINE_VALUE_INT, 0);
  Api().SciterSetValue(Byid("s1"), &value);
  EXPECT_EQ(Text(Byid("s1")), L"42");
}

TEST(EngineValues, RecordOperations) {
  const SciterApiTable& api = Api();
  EngineValue v, w;
  api.ValueInit(&v);
  api.ValueInit(&w);
  EXPECT_EQ(v.type, ENGINE_VALUE_UNDEFINED);
  EXPECT_EQ(ValueText(v), L"undefined");
  const wchar_t* chars = nullptr;
  EXPECT_EQ(api.ValueStringData(&v, &chars, nullptr), ENGINE_INVALID_PARAMETER);

  struct Case {
    const char* name;
    INT data;
    UINT type;
    const wchar_t* text;
  } cases[] = {{"int", -248, ENGINE_VALUE_INT, L"-248"}, {"bool true", 5, ENGINE_VALUE_BOOL, L"true"},
               {"bool false", 0, ENGINE_VALUE_BOOL, L"false"}};
  for (const auto& c : cases) {
    ASSERT_EQ(api.ValueIntDataSet(&v, c.data, c.type, 0), ENGINE_OK) << c.name;
    EXPECT_EQ(v.type, c.type) << c.name;
    EXPECT_EQ(ValueText(v), c.text) << c.name;
  }
  EXPECT_EQ(api.ValueIntDataSet(&v, 1, ENGINE_VALUE_STRING, 0), ENGINE_INVALID_PARAMETER);

  ASSERT_EQ(api.ValueStringDataSet(&v, L"abc\0def", 7, 0), ENGINE_OK);
  ASSERT_EQ(api.ValueCopy(&w, &v), ENGINE_OK);
  api.ValueClear(&v);  // the copy owns its own text
  UINT length = 0;
  ASSERT_EQ(api.ValueStringData(&w, &chars, &length), ENGINE_OK);
  EXPECT_EQ(std::wstring(chars, length), std::wstring(L"abc\0def", 7));
  ASSERT_EQ(api.ValueCopy(&w, &w), ENGINE_OK);

  api.ValueIntDataSet(&v, 7, ENGINE_VALUE_INT, 0);
  ASSERT_EQ(api.ValueToString(&v, ENGINE_TO_STRING_PLAIN), ENGINE_OK);
  EXPECT_EQ(v.type, ENGINE_VALUE_STRING);
  ASSERT_EQ(api.ValueStringData(&v, &chars, &length), ENGINE_OK);
  EXPECT_EQ(std::wstring(chars, length), L"7");
  api.ValueClear(&v);
  api.ValueClear(&w);
  EXPECT_EQ(v.type, ENGINE_VALUE_UNDEFINED);
  EXPECT_EQ(api.ValueInit(nullptr), ENGINE_INVALID_PARAMETER);
}

TEST(EngineStyles, UnknownPropertyIsTraced) {
  TempFolder folder;
  folder.Write(L"p.html", "<html><head><style>p { color: red; frobnicate: 3px } </style></head><body><p>x</p></body></html>");
  HeadlessDocument doc;
  TraceCapture trace;
  ASSERT_TRUE(Api().SciterLoadFile(doc.Get(), PageUrl(folder, L"p.html").c_str()));
  EXPECT_TRUE(trace.Contains(L"unknown CSS property \"frobnicate\""));
  EXPECT_FALSE(trace.Contains(L"\"color\""));
}

}  // namespace
