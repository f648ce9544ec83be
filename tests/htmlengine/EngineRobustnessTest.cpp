// Hostile pages and scripts: each leaves the process alive and the page usable, with
// every walk over a deep tree bounded, scripts held to a time limit and a memory cap,
// duktape's recursion kept inside the stack, far tile offsets drawn at once, and
// long attribute lists kept without quadratic work.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "tests/htmlengine/TestPictures.h"
#include "tests/htmlengine/TestWindow.h"

using namespace enginetest;

namespace {

enum class Act {
  Paint,        // lay out and paint the page
  CallRun,      // SciterCall "run": it must fail, not hang
  ClickTarget,  // a click on the page's #t (its handler never ends by itself)
  Reload,       // load another page: the first is torn down
  Recurse,      // "run" calls the window, whose handler calls "run" again, without end
};

struct HostileCase {
  const char* name;
  std::string body;  // scripts and elements of the page's body
  Act act;
};

std::string Nested(char open, char close, int depth, const std::string& inner) {
  return std::string(depth, open) + inner + std::string(depth, close);
}

std::string ManyAttributes(int count) {
  std::string tag = "<div id=big";
  for (int i = 0; i < count; ++i) tag += " a" + std::to_string(i) + "=" + std::to_string(i);
  return tag + "></div>";
}

std::string BuildDeep(int levels, const char* after) {
  return "<script>var at = document.body; for (var i = 0; i < " + std::to_string(levels) +
         "; ++i) { var d = document.createElement('div'); at.appendChild(d); at = d; } at.innerText = 'deep'; " + after +
         "</script>";
}

const HostileCase kCases[] = {
    {"DeepTreeShownInAWindow", BuildDeep(2000, ""), Act::Paint},
    {"DeeperTreeReadAsText", BuildDeep(10000, "var length = document.body.textContent.length;"), Act::Paint},
    {"DeepestTreeTornDown", BuildDeep(20000, ""), Act::Reload},
    {"RegExpOfManyOpenBrackets",
     "<script>try { new RegExp(new Array(20001).join('(')); } catch (e) { var caught = e.message; }</script>", Act::Paint},
    {"DeeplyNestedExpression", "<script>var x = " + Nested('(', ')', 20000, "1") + ";</script>", Act::Paint},
    {"DeeplyNestedJson",
     "<script>try { JSON.parse('" + Nested('[', ']', 20000, "") + "'); } catch (e) { var caught = e.message; }</script>",
     Act::Paint},
    {"TileOffsetFarAway", "<div style='width: 10px; height: 10px; background: url(p.png) repeat -100000000px 0'></div>",
     Act::Paint},
    {"TileOffsetPastTheIntRange",
     "<div style='width: 10px; height: 10px; background: url(p.png) repeat 2147483647px -2147483647px'></div>", Act::Paint},
    {"EndlessLoop", "<script>function run() { while (true) {} }</script>", Act::CallRun},
    {"EndlessLoopThatCatches", "<script>function run() { for (;;) { try { for (;;) {} } catch (e) {} } }</script>",
     Act::CallRun},
    {"EndlessTailCall", "<script>function f() { return f(); } function run() { return f(); }</script>", Act::CallRun},
    {"EndlessTailCallInAHandler",
     "<div id=t style='width: 50px; height: 50px' onclick='function f() { return f(); } f();'></div>", Act::ClickTarget},
    {"EndlessAllocation",
     "<script>function run() { var all = []; for (;;) all.push(new Array(100001).join('x') + all.length); }</script>",
     Act::CallRun},
    {"EndlessRecursionThroughTheWindow", "<script>function run() { return view.again(); }</script>", Act::Recurse},
    {"HundredThousandAttributes", ManyAttributes(100000), Act::Paint},
};

class HostilePage : public testing::TestWithParam<HostileCase> {};

BOOL CALLBACK CallRunAgain(void* tag, ElementHandle, UINT group, void* params) {
  if (group != ENGINE_EVENTS_SCRIPT_CALL) return FALSE;
  auto* call = static_cast<EngineScriptCallParams*>(params);
  if (std::string(call->name) != "again") return FALSE;
  // The page's error at the innermost level fails every call on the way out.
  EngineValue result;
  if (!Api().SciterCall(static_cast<HWND>(tag), "run", 0, nullptr, &result)) return FALSE;
  Api().ValueCopy(&call->result, &result);
  Api().ValueClear(&result);
  return TRUE;
}

TEST_P(HostilePage, ProcessLivesAndThePageAnswers) {
  const HostileCase& c = GetParam();
  TestWindow window(200, 150);
  std::vector<unsigned char> red(4 * 4 * 4, 255);
  for (size_t i = 0; i < red.size(); i += 4) red[i + 1] = red[i + 2] = 0;
  window.Folder().Write(L"p.png", EncodePng(4, 4, red));
  std::string page = "<html><head><script>function alive() { return 1; }</script></head><body style='margin: 0'>" + c.body +
                     "</body></html>";
  ASSERT_TRUE(window.Load(page)) << c.name;

  switch (c.act) {
    case Act::Paint:
      ::InvalidateRect(window.Get(), nullptr, FALSE);
      window.Pump();
      break;
    case Act::CallRun: EXPECT_EQ(window.Call("run"), L"(failed)") << c.name; break;
    case Act::ClickTarget: window.Click(5, 5); break;
    case Act::Reload:
      ASSERT_TRUE(window.Load("<html><head><script>function alive() { return 1; }</script></head><body>next</body></html>"));
      break;
    case Act::Recurse:
      Api().SciterWindowAttachEventHandler(window.Get(), CallRunAgain, window.Get(), ENGINE_EVENTS_ALL);
      EXPECT_EQ(window.Call("run"), L"(failed)") << c.name;
      break;
  }

  DWORD_PTR answer = 0;
  EXPECT_NE(::SendMessageTimeoutW(window.Get(), WM_NULL, 0, 0, SMTO_BLOCK, 5000, &answer), 0) << c.name;
  EXPECT_EQ(window.Call("alive"), L"1") << c.name;
  if (std::string(c.name) == "HundredThousandAttributes") {
    EXPECT_EQ(Attribute(window.Element("#big"), "a998"), L"998");
    EXPECT_EQ(Attribute(window.Element("#big"), "a1000"), L"");  // past the first thousand: left out
  }
}

INSTANTIATE_TEST_SUITE_P(Inputs, HostilePage, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<HostileCase>& info) { return info.param.name; });

TEST(ScriptHeap, HoldsNoMoreThanItsCap) {
  TempFolder folder;
  // One block per call: each call has a time limit of its own, and the cap holds across
  // calls, so a slow machine cannot turn the cap into a time-out.
  folder.Write(L"page.html", R"(<html><head><script>
    var all = [];
    function fill() {
      try { all.push(new ArrayBuffer(16 << 20)); return 'more'; }
      catch (e) { var held = all.length * 16; all = []; return 'stopped at ' + held + ' MB'; }
    }
  </script></head><body></body></html>)");
  HeadlessDocument document;
  ASSERT_TRUE(Api().SciterLoadFile(document.Get(), PageUrl(folder, L"page.html").c_str()));
  std::wstring outcome;
  for (int call = 0; call < 24 && outcome.rfind(L"stopped at ", 0) != 0; ++call) {  // 384 MB at most
    EngineValue result;
    ASSERT_TRUE(Api().SciterCall(document.Get(), "fill", 0, nullptr, &result));
    outcome = ValueText(result);
    Api().ValueClear(&result);
  }
  ASSERT_EQ(outcome.rfind(L"stopped at ", 0), 0u) << std::string(outcome.begin(), outcome.end());
  EXPECT_LE(std::stoi(outcome.substr(11)), 128);
}

}  // namespace
