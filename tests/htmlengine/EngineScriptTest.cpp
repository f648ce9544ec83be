// Page scripts and the bridge both ways, through the function table: `view`
// calls into the window's handler, SciterCall into the page, re-entrancy, and a
// window destroyed while its script runs.
#include <string>
#include <vector>

#include "outside/htmlengine/EngineLimits.h"
#include "tests/htmlengine/EngineFixture.h"

using namespace enginetest;

namespace {

const char kScriptPage[] = R"(<html><head>
<script src="js/app.js"></script>
<script>
var got = view.x(1, "a");
document.getElementById("out").innerText = String(got);
function twice(n) { return n * 2; }
function greet(s, flag) { return s + (flag ? "!" : "?"); }
function nested() { return view.ask(); }
function waits() { var before = view.wait(); var n = 0; for (var i = 0; i < 1000; ++i) n += i; return before + n; }
function broken() { throw new Error("boom"); }
function edit() {
  var bar = document.querySelector("#bar");
  bar.setAttribute("class", "on");
  bar.style.marginLeft = "-248px";
  bar.innerHTML = "<i>1</i><i>2</i>";
  var b = document.createElement("b");
  b.innerText = "3";
  bar.appendChild(b);
  bar.removeChild(bar.children[0]);
  document.getElementById("field").value = "typed";
  return bar.children.length + ":" + bar.style.marginLeft + ":" + bar.getAttribute("class") + ":" +
         document.getElementById("field").getAttribute("value");
}
function unhandled() {
  try { view.nobody(1); return "no error"; } catch (e) { return e.message; }
}
</script></head>
<body><div id="out"></div><div id="from-src"></div><div id="bar"></div><input id="field" value="attr"></body></html>)";

struct Recorder {
  HWND window = nullptr;
  std::vector<std::string> calls;  // "name/argc:arg,arg"
  std::wstring reloadUrl;          // what "reload" loads into the window
};

BOOL CALLBACK Handler(void* tag, ElementHandle, UINT group, void* params) {
  auto* recorder = static_cast<Recorder*>(tag);
  if (group != ENGINE_EVENTS_SCRIPT_CALL) return FALSE;
  auto* call = static_cast<EngineScriptCallParams*>(params);
  std::string name = call->name;
  std::string line = name + "/" + std::to_string(call->argc) + ":";
  for (UINT i = 0; i < call->argc; ++i) {
    std::wstring text = ValueText(call->argv[i]);
    line += (i ? "," : "") + std::string(text.begin(), text.end()) + "#" + std::to_string(call->argv[i].type);
  }
  recorder->calls.push_back(line);
  if (name == "x" && call->argc == 2) {
    Api().ValueStringDataSet(&call->result, L"ok", 2, 0);
    return TRUE;
  }
  if (name == "ask" && call->argc == 0) {
    // Back into the page while the page is calling us.
    EngineValue arg, result;
    Api().ValueInit(&arg);
    Api().ValueIntDataSet(&arg, 21, ENGINE_VALUE_INT, 0);
    if (!Api().SciterCall(recorder->window, "twice", 1, &arg, &result)) return FALSE;
    Api().ValueCopy(&call->result, &result);
    Api().ValueClear(&result);
    return TRUE;
  }
  if (name == "wait") {
    // A window handler that takes longer than a script may run (as a modal loop does).
    ::Sleep(htmlengine::kScriptTimeLimitMs + 500);
    Api().ValueIntDataSet(&call->result, 1, ENGINE_VALUE_INT, 0);
    return TRUE;
  }
  if (name == "reload") {
    return Api().SciterLoadFile(recorder->window, recorder->reloadUrl.c_str());
  }
  if (name == "destroy") {
    ::DestroyWindow(recorder->window);
    return TRUE;
  }
  return FALSE;
}

class EngineScripts : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_.Write(L"page.html", kScriptPage);
    folder_.Write(L"js\\app.js", "document.getElementById('from-src').innerText = 'src ran';");
    recorder_.window = doc_.Get();
    ASSERT_TRUE(Api().SciterWindowAttachEventHandler(doc_.Get(), Handler, &recorder_, ENGINE_EVENTS_ALL));
    ASSERT_TRUE(Api().SciterLoadFile(doc_.Get(), PageUrl(folder_, L"page.html").c_str()));
  }
  EngineValue CallPage(const char* function, std::vector<EngineValue> args, BOOL* ok) {
    EngineValue result;
    *ok = Api().SciterCall(doc_.Get(), function, static_cast<UINT>(args.size()), args.data(), &result);
    for (auto& a : args) Api().ValueClear(&a);
    return result;
  }
  static EngineValue Int(int n) {
    EngineValue v;
    Api().ValueInit(&v);
    Api().ValueIntDataSet(&v, n, ENGINE_VALUE_INT, 0);
    return v;
  }

  TempFolder folder_;
  HeadlessDocument doc_;
  Recorder recorder_;
};

TEST_F(EngineScripts, PageCallsNativeHandlerByNameAndArguments) {
  ASSERT_FALSE(recorder_.calls.empty());
  EXPECT_EQ(recorder_.calls[0], "x/2:1#3,a#5");
  EXPECT_EQ(Text(Select(Root(doc_.Get()), "#out")), L"ok");
  EXPECT_EQ(Text(Select(Root(doc_.Get()), "#from-src")), L"src ran");
}

TEST_F(EngineScripts, TimeInTheWindowsHandlersIsNotTheScripts) {
  BOOL ok = FALSE;
  EngineValue r = CallPage("waits", {}, &ok);
  ASSERT_TRUE(ok);
  EXPECT_EQ(r.number, 1 + 499500);
}

TEST_F(EngineScripts, NativeCallsPageFunctions) {
  BOOL ok = FALSE;
  EngineValue r = CallPage("twice", {Int(21)}, &ok);
  ASSERT_TRUE(ok);
  EXPECT_EQ(r.type, ENGINE_VALUE_INT);
  EXPECT_EQ(r.number, 42);

  EngineValue s, flag;
  Api().ValueInit(&s);
  Api().ValueStringDataSet(&s, L"hi", 2, 0);
  Api().ValueInit(&flag);
  Api().ValueIntDataSet(&flag, 1, ENGINE_VALUE_BOOL, 0);
  r = CallPage("greet", {s, flag}, &ok);
  ASSERT_TRUE(ok);
  EXPECT_EQ(ValueText(r), L"hi!");
  Api().ValueClear(&r);

  r = CallPage("missing", {}, &ok);
  EXPECT_FALSE(ok);
  EXPECT_EQ(r.type, ENGINE_VALUE_UNDEFINED);
  TraceCapture trace;
  r = CallPage("broken", {}, &ok);
  EXPECT_FALSE(ok);
  EXPECT_TRUE(trace.Contains(L"boom"));
}

TEST_F(EngineScripts, NativeHandlerCallsBackIntoThePageMidCall) {
  BOOL ok = FALSE;
  EngineValue r = CallPage("nested", {}, &ok);
  ASSERT_TRUE(ok);
  EXPECT_EQ(r.number, 42);
}

TEST_F(EngineScripts, ScriptDomEditsAreSeenThroughTheTable) {
  BOOL ok = FALSE;
  EngineValue r = CallPage("edit", {}, &ok);
  ASSERT_TRUE(ok);
  EXPECT_EQ(ValueText(r), L"2:-248px:on:attr");
  Api().ValueClear(&r);
  ElementHandle bar = Select(Root(doc_.Get()), "#bar");
  EXPECT_EQ(Style(bar, "margin-left"), L"-248px");
  EXPECT_EQ(Text(bar), L"23");
  EXPECT_EQ(Select(Root(doc_.Get()), ".on"), bar);
  EngineValue v;
  Api().SciterGetValue(Select(Root(doc_.Get()), "#field"), &v);
  EXPECT_EQ(ValueText(v), L"typed");
  Api().ValueClear(&v);
}

TEST_F(EngineScripts, CallNoHandlerTakesIsAScriptError) {
  BOOL ok = FALSE;
  EngineValue r = CallPage("unhandled", {}, &ok);
  ASSERT_TRUE(ok);
  EXPECT_EQ(ValueText(r), L"view.nobody: no handler takes 1 argument(s)");
  Api().ValueClear(&r);
  // The same name with another argument count is not taken either.
  TempFolder folder;
  folder.Write(L"p.html", "<script>var r; try { view.x(1); } catch (e) { r = e.message; } function get() { return r; }</script>");
  ASSERT_TRUE(Api().SciterLoadFile(doc_.Get(), PageUrl(folder, L"p.html").c_str()));
  r = CallPage("get", {}, &ok);
  EXPECT_EQ(ValueText(r), L"view.x: no handler takes 1 argument(s)");
  Api().ValueClear(&r);
}

TEST_F(EngineScripts, DetachedHandlerNoLongerTakesCalls) {
  ASSERT_TRUE(Api().SciterWindowDetachEventHandler(doc_.Get(), Handler, &recorder_));
  EXPECT_FALSE(Api().SciterWindowDetachEventHandler(doc_.Get(), Handler, &recorder_));
  BOOL ok = FALSE;
  CallPage("nested", {}, &ok);
  EXPECT_FALSE(ok);  // view.ask() is now a script error
  EXPECT_EQ(recorder_.calls.size(), 1u);
}

TEST_F(EngineScripts, DebugModeOptionTracesScriptErrorsWithTheirStack) {
  EXPECT_FALSE(Api().SciterSetOption(doc_.Get(), 99, 1));
  ASSERT_TRUE(Api().SciterSetOption(doc_.Get(), ENGINE_OPTION_DEBUG_MODE, 1));
  TraceCapture trace;
  BOOL ok = TRUE;
  CallPage("broken", {}, &ok);
  EXPECT_FALSE(ok);
  EXPECT_TRUE(trace.Contains(L"at broken"));
}

TEST_F(EngineScripts, HandlerReloadsThePageWhileTheOldPageIsCalling) {
  TempFolder next;
  next.Write(L"next.html", "<p id=next>n</p><script>function twice(n) { return n * 3; }</script>");
  recorder_.reloadUrl = PageUrl(next, L"next.html");
  folder_.Write(L"reload.html",
                "<p id=old>o</p><script>function go() { view.reload(); "
                "document.getElementById('old').innerText = 'old page goes on'; return 'done'; }</script>");
  ASSERT_TRUE(Api().SciterLoadFile(doc_.Get(), PageUrl(folder_, L"reload.html").c_str()));
  BOOL ok = FALSE;
  EngineValue r = CallPage("go", {}, &ok);
  ASSERT_TRUE(ok);
  EXPECT_EQ(ValueText(r), L"done");
  Api().ValueClear(&r);
  EXPECT_NE(Select(Root(doc_.Get()), "#next"), nullptr);
  r = CallPage("twice", {Int(2)}, &ok);
  EXPECT_EQ(r.number, 6);  // the new page's functions
}

TEST(EngineScriptErrors, AFailingScriptDoesNotStopThePage) {
  TempFolder folder;
  folder.Write(L"p.html",
               "<script>view.nobody();</script><script>syntax error here(</script>"
               "<script src='missing.js'></script><script>document.getElementById('ok').innerText = 'yes';</script>"
               "<p id=ok></p>");
  HeadlessDocument doc;
  TraceCapture trace;
  ASSERT_TRUE(Api().SciterLoadFile(doc.Get(), PageUrl(folder, L"p.html").c_str()));
  EXPECT_EQ(Text(Select(Root(doc.Get()), "#ok")), L"yes");
  EXPECT_TRUE(trace.Contains(L"no handler"));
  EXPECT_TRUE(trace.Contains(L"missing.js"));
}

UINT CALLBACK AnswerResources(EngineHostNotification* n, void* param) {
  static_cast<std::vector<std::wstring>*>(param)->push_back(n->uri);
  if (std::wstring(n->uri) == L"res:lib.js") {
    const char js[] = "document.getElementById('t').innerText = 'from res';";
    Api().SciterDataReady(n->window, n->uri, reinterpret_cast<const BYTE*>(js), sizeof(js) - 1);
  }
  return 0;
}

TEST(EngineHost, NonFileResourcesComeFromTheHostCallback) {
  TempFolder folder;
  folder.Write(L"p.html", "<script src='res:lib.js'></script><link rel=stylesheet href='this://app/x.css'><p id=t></p>");
  HeadlessDocument doc;
  std::vector<std::wstring> asked;
  Api().SciterSetCallback(doc.Get(), AnswerResources, &asked);
  ASSERT_TRUE(Api().SciterLoadFile(doc.Get(), PageUrl(folder, L"p.html").c_str()));
  EXPECT_EQ(asked, (std::vector<std::wstring>{L"this://app/x.css", L"res:lib.js"}));
  EXPECT_EQ(Text(Select(Root(doc.Get()), "#t")), L"from res");
  // Outside a request there is nothing to answer.
  EXPECT_FALSE(Api().SciterDataReady(doc.Get(), L"res:lib.js", reinterpret_cast<const BYTE*>("x"), 1));
}

// A real window whose procedure hands every message to the engine, as the programs do.
LRESULT CALLBACK EngineWindowProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
  BOOL handled = FALSE;
  LRESULT result = Api().SciterProcND(window, msg, wParam, lParam, &handled);
  return handled ? result : ::DefWindowProcW(window, msg, wParam, lParam);
}

HWND CreateEngineWindow() {
  static ATOM atom = [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = EngineWindowProc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = L"htmlengine-test-window";
    return ::RegisterClassExW(&wc);
  }();
  (void)atom;
  return ::CreateWindowExW(0, L"htmlengine-test-window", L"t", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr,
                           ::GetModuleHandleW(nullptr), nullptr);
}

TEST(EngineWindow, HandlerDestroysItsWindowMidCall) {
  TempFolder folder;
  folder.Write(L"p.html", R"(<p id=t>t</p><script>
    function run() {
      view.destroy();
      document.getElementById("t").innerText = "still here";
      var again;
      try { view.again(); again = "called"; } catch (e) { again = e.message; }
      return again;
    }</script>)");
  HWND window = CreateEngineWindow();
  ASSERT_NE(window, nullptr);
  Recorder recorder;
  recorder.window = window;
  ASSERT_TRUE(Api().SciterWindowAttachEventHandler(window, Handler, &recorder, ENGINE_EVENTS_ALL));
  ASSERT_TRUE(Api().SciterLoadFile(window, PageUrl(folder, L"p.html").c_str()));
  ElementHandle t = Select(Root(window), "#t");
  Api().Sciter_UseElement(t);

  EngineValue result;
  ASSERT_TRUE(Api().SciterCall(window, "run", 0, nullptr, &result));
  EXPECT_EQ(ValueText(result), L"view.again: the window is gone");
  Api().ValueClear(&result);
  EXPECT_FALSE(::IsWindow(window));
  EXPECT_EQ(Text(t), L"still here");
  Api().Sciter_UnuseElement(t);
  // The window's state is gone with it.
  EXPECT_FALSE(Api().SciterCall(window, "run", 0, nullptr, &result));
  ElementHandle root = nullptr;
  EXPECT_EQ(Api().SciterGetRootElement(window, &root), ENGINE_INVALID_WINDOW);
  EXPECT_EQ(recorder.calls, (std::vector<std::string>{"destroy/0:"}));
}

TEST(EngineWindow, PageScriptDestroysItsWindowWhileLoading) {
  TempFolder folder;
  folder.Write(L"p.html", "<script>view.destroy(); view.destroy();</script><script>view.never();</script>");
  HWND window = CreateEngineWindow();
  Recorder recorder;
  recorder.window = window;
  Api().SciterWindowAttachEventHandler(window, Handler, &recorder, ENGINE_EVENTS_ALL);
  EXPECT_FALSE(Api().SciterLoadFile(window, PageUrl(folder, L"p.html").c_str()));
  EXPECT_FALSE(::IsWindow(window));
  EXPECT_EQ(recorder.calls, (std::vector<std::string>{"destroy/0:"}));
}

BOOL CALLBACK ModalHandler(void* tag, ElementHandle, UINT group, void* params) {
  if (group != ENGINE_EVENTS_SCRIPT_CALL) return FALSE;
  HWND window = static_cast<HWND>(tag);
  ::PostMessageW(window, WM_USER, 0, 0);
  MSG msg;
  while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&msg);
  // Another page call from inside the loop, then the answer.
  EngineValue inner;
  Api().SciterCall(window, "missing", 0, nullptr, &inner);
  Api().ValueIntDataSet(&static_cast<EngineScriptCallParams*>(params)->result, 7, ENGINE_VALUE_INT, 0);
  return TRUE;
}

TEST(EngineWindow, HandlerRunsANestedMessageLoop) {
  TempFolder folder;
  folder.Write(L"p.html", "<script>function run() { return view.modal(); }</script>");
  HWND window = CreateEngineWindow();
  Api().SciterWindowAttachEventHandler(window, ModalHandler, window, ENGINE_EVENTS_ALL);
  ASSERT_TRUE(Api().SciterLoadFile(window, PageUrl(folder, L"p.html").c_str()));
  EngineValue result;
  ASSERT_TRUE(Api().SciterCall(window, "run", 0, nullptr, &result));
  EXPECT_EQ(result.number, 7);
  ::DestroyWindow(window);
}

BOOL CALLBACK MarkSeen(ElementHandle e, void*) {
  Api().SciterSetAttributeByName(e, "data-seen", L"1");
  return FALSE;
}

TEST(EngineLargePage, TwoThousandElementsLoadedQueriedAndEdited) {
  std::string page = "<html><body><div id=rows>";
  for (int i = 0; i < 1000; ++i)
    page += "<div class='row' id='r" + std::to_string(i) + "'><span>" + std::to_string(i) + "</span></div>";
  page += "</div><script>function count() { return document.querySelectorAll('.row span').length; }</script></body></html>";
  TempFolder folder;
  folder.Write(L"big.html", page);
  HeadlessDocument doc;
  ASSERT_TRUE(Api().SciterLoadFile(doc.Get(), PageUrl(folder, L"big.html").c_str()));
  ElementHandle root = Root(doc.Get());
  UINT rows = 0;
  Api().SciterGetChildrenCount(Select(root, "#rows"), &rows);
  EXPECT_EQ(rows, 1000u);
  EXPECT_EQ(Text(Select(root, "#r999 > span")), L"999");
  // Edit every row through the callback, then find them by the new attribute.
  ASSERT_EQ(Api().SciterSelectElements(root, ".row", MarkSeen, nullptr), ENGINE_OK);
  EXPECT_EQ(Attribute(Select(root, "[data-seen='1']"), "id"), L"r0");
  Api().SciterDeleteElement(Select(root, "#r0"));
  EXPECT_EQ(Attribute(Select(root, "[data-seen]"), "id"), L"r1");
  EngineValue result;
  ASSERT_TRUE(Api().SciterCall(doc.Get(), "count", 0, nullptr, &result));
  EXPECT_EQ(result.number, 999);
}

}  // namespace
