// The main page as it ships, loaded in the engine's document mode: every element and page
// function the main window uses exists, and the page functions change the page as the
// frame expects. Calls the page makes into the window are recorded.
#include <string>
#include <vector>

#include "tests/htmlengine/EngineFixture.h"

using namespace enginetest;

namespace {

struct Recorder {
  std::vector<std::string> calls;  // "name/argc:args"
};

BOOL CALLBACK RecordCalls(void* tag, ElementHandle, UINT group, void* params) {
  if (group != ENGINE_EVENTS_SCRIPT_CALL) return FALSE;
  auto* call = static_cast<EngineScriptCallParams*>(params);
  std::string line = std::string(call->name) + "/" + std::to_string(call->argc) + ":";
  for (UINT i = 0; i < call->argc; ++i) {
    std::wstring text = ValueText(call->argv[i]);
    line += (i ? "," : "") + std::string(text.begin(), text.end());
  }
  static_cast<Recorder*>(tag)->calls.push_back(line);
  Api().ValueIntDataSet(&call->result, 0, ENGINE_VALUE_INT, 0);
  return TRUE;
}

EngineValue Int(int n) {
  EngineValue v;
  Api().ValueInit(&v);
  Api().ValueIntDataSet(&v, n, ENGINE_VALUE_INT, 0);
  return v;
}
EngineValue Bool(bool b) {
  EngineValue v;
  Api().ValueInit(&v);
  Api().ValueIntDataSet(&v, b ? 1 : 0, ENGINE_VALUE_BOOL, 0);
  return v;
}
EngineValue Str(const std::wstring& s) {
  EngineValue v;
  Api().ValueInit(&v);
  Api().ValueStringDataSet(&v, s.c_str(), static_cast<UINT>(s.size()), 0);
  return v;
}

class HeadPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Api().SciterWindowAttachEventHandler(doc_.Get(), RecordCalls, &recorder_, ENGINE_EVENTS_ALL));
    std::wstring url = std::wstring(L"file://") + LUDORAX_BIN_DIR + L"\\res\\html\\head.html";
    ASSERT_TRUE(Api().SciterLoadFile(doc_.Get(), url.c_str()));
    root_ = Root(doc_.Get());
  }
  bool Call(const char* function, std::vector<EngineValue> args) {
    EngineValue result;
    BOOL ok = Api().SciterCall(doc_.Get(), function, static_cast<UINT>(args.size()), args.data(), &result);
    for (auto& a : args) Api().ValueClear(&a);
    if (ok) Api().ValueClear(&result);
    return ok != FALSE;
  }
  ElementHandle Id(const char* selector) { return Select(root_, selector); }

  TraceCapture trace_;
  HeadlessDocument doc_;
  Recorder recorder_;
  ElementHandle root_ = nullptr;
};

TEST_F(HeadPageTest, HasEveryElementTheWindowUses) {
  const char* ids[] = {"#btn_max", "#tabbox", "#tab-container", "#tabid0", "#leftbtn", "#righttbtn", "#features",
                       "#features1", "#btn_back", "#btn_forward", "#allgame", "#allgame1", "#homepage", "#homepage1",
                       "#userhead", "#username", "#usercoin", "#uservip", "#bottom_ad"};
  for (const char* id : ids) EXPECT_NE(nullptr, Id(id)) << id;
  // The toolbar layouts switch the first three children of "#features".
  EXPECT_NE(nullptr, Select(root_, "#features > div.bar-game"));
  for (const auto& line : trace_.Lines()) {
    EXPECT_EQ(std::wstring::npos, line.find(L"unknown CSS property")) << std::string(line.begin(), line.end());
    EXPECT_EQ(std::wstring::npos, line.find(L"error")) << std::string(line.begin(), line.end());
  }
}

TEST_F(HeadPageTest, PageFunctionsTheWindowCallsChangeThePage) {
  ASSERT_TRUE(Call("uiSetLoading", {Int(1)}));
  EXPECT_EQ(L"loading-on", Attribute(Id("#loading"), "class"));
  ASSERT_TRUE(Call("uiSetLoading", {Int(-1)}));
  EXPECT_EQ(L"loading-off", Attribute(Id("#loading"), "class"));
  ASSERT_TRUE(Call("uiSetLoading_rect", {Int(1000), Int(700)}));
  EXPECT_EQ(L"400px", Style(Id("#loading-box"), "left"));

  ASSERT_TRUE(Call("uiSwitchSound", {Bool(true), Bool(true)}));
  EXPECT_EQ(L"sound-off", Attribute(Id("#sound"), "class"));
  ASSERT_TRUE(Call("uiSwitchSound", {Bool(false), Bool(false)}));
  EXPECT_EQ(L"sound-on", Attribute(Id("#sound"), "class"));

  ASSERT_TRUE(Call("uiSwitchFullScreen", {Bool(true)}));
  EXPECT_EQ(L"none", Style(Id("#titlebar"), "display"));
  ASSERT_TRUE(Call("uiSwitchFullScreen", {Bool(false)}));
  EXPECT_EQ(L"block", Style(Id("#titlebar"), "display"));

  ASSERT_TRUE(Call("ui_tool_style", {Int(2)}));
  EXPECT_EQ(L"all-game cur", Attribute(Id("#allgame1"), "class"));
  EXPECT_EQ(L"home-page", Attribute(Id("#homepage1"), "class"));

  ASSERT_TRUE(Call("uiSetMessageNum", {Int(3)}));
  EXPECT_EQ(L"3", Text(Id("#m-num")));
  ASSERT_TRUE(Call("uiSetTipMessageNum", {Int(0)}));
  EXPECT_EQ(L"", Text(Id("#msg-bottom")));
}

TEST_F(HeadPageTest, TabFunctionsCallTheWindowWithTheTabId) {
  ASSERT_TRUE(Call("tab_select", {Str(L"tabid0")}));
  ASSERT_TRUE(Call("tab_close", {Str(L"tabid0")}));
  ASSERT_TRUE(Call("tab_select", {Str(L"no-such-tab")}));  // nothing to select
  std::vector<std::string> expected{"selecttab/1:0", "closetab/1:0"};
  EXPECT_EQ(expected, recorder_.calls);
}

}  // namespace
