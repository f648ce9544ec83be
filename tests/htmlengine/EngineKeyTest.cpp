// Keys in a real window (under the test display): key events with their modifier
// keys for the page and the window's handlers, the Tab order, Enter in a
// single-line input, the blinking caret, and a page asking its window to close.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "outside/htmlengine/LayoutConstants.h"
#include "tests/htmlengine/TestWindow.h"

using namespace enginetest;

namespace {

struct SeenKey {
  UINT code;
  UINT modifiers;
};

BOOL CALLBACK RecordKeys(void* tag, ElementHandle, UINT group, void* params) {
  if (group != ENGINE_EVENTS_ELEMENT) return FALSE;
  auto* event = static_cast<EngineElementEventParams*>(params);
  if (event->event == ENGINE_EVENT_KEY_DOWN) static_cast<std::vector<SeenKey>*>(tag)->push_back({event->keyCode, event->modifiers});
  return FALSE;
}

BOOL CALLBACK RecordFocus(void* tag, ElementHandle, UINT group, void* params) {
  if (group != ENGINE_EVENTS_ELEMENT) return FALSE;
  auto* event = static_cast<EngineElementEventParams*>(params);
  if (event->event == ENGINE_EVENT_FOCUS) static_cast<std::vector<std::wstring>*>(tag)->push_back(Attribute(event->target, "id"));
  return FALSE;
}

const char kHotKeyPage[] = R"html(<html><head><script>
var captured = 'none', entered = 0;
function hotkey() { return captured; }
function enterCount() { return entered; }
</script></head>
<body style="margin: 0" onkeydown="if (event.ctrlKey && event.altKey && !event.shiftKey && event.keyCode == 90) { captured = 'Ctrl+Alt+Z'; this.querySelector('#key').value = captured; return false; }">
<input id="key" style="position: absolute; left: 10px; top: 10px">
<input id="line" style="position: absolute; left: 10px; top: 40px" onkeydown="if (event.keyCode == 13) entered++">
</body></html>)html";

TEST(EngineKeys, PageCapturesCtrlAltZWithItsModifiers) {
  TestWindow window(200, 100);
  ASSERT_TRUE(window.Load(kHotKeyPage));
  std::vector<SeenKey> seen;
  Api().SciterWindowAttachEventHandler(window.Get(), RecordKeys, &seen, ENGINE_EVENTS_ALL);

  window.Key('Z', true, true);  // nothing focused: the key goes to the body
  EXPECT_EQ(window.Call("hotkey"), L"Ctrl+Alt+Z");
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back().code, static_cast<UINT>('Z'));
  EXPECT_EQ(seen.back().modifiers, static_cast<UINT>(ENGINE_KEY_CONTROL | ENGINE_KEY_ALT));

  // In a focused input the handler's `return false` keeps the key from typing.
  window.Click(20, 15);
  window.Key('Z', true, true);
  ::SendMessageW(window.Get(), WM_CHAR, 0x1A, 1);  // what TranslateMessage makes of it
  window.Pump();
  EXPECT_EQ(window.Value("#key"), L"Ctrl+Alt+Z");
  window.Key(VK_LEFT, false, false, true);
  EXPECT_EQ(seen.back().modifiers, static_cast<UINT>(ENGINE_KEY_SHIFT));
  Api().SciterWindowDetachEventHandler(window.Get(), RecordKeys, &seen);
}

TEST(EngineKeys, EnterInASingleLineInputRaisesAKeyEvent) {
  TestWindow window(200, 100);
  ASSERT_TRUE(window.Load(kHotKeyPage));
  window.Click(20, 45);
  window.Type(L"go");
  window.Key(VK_RETURN);
  window.Type(L"\r");
  EXPECT_EQ(window.Call("enterCount"), L"1");
  EXPECT_EQ(window.Value("#line"), L"go");
}

TEST(EngineKeys, TabAndShiftTabFollowTheTabOrder) {
  TestWindow window(320, 200);
  ASSERT_TRUE(window.Load(R"html(<html><body style="margin: 0">
    <input id="name"> <input type="checkbox" id="agree"> <select id="pick"><option>one</option></select>
    <textarea id="note" tabindex="1"></textarea> <button id="ok">OK</button>
    <input type="radio" id="skipped" tabindex="-1"> <input id="off" disabled> <a href="#" id="help">help</a>
    <div id="plain">text</div><div style="display: none"><input id="hidden"></div>
  </body></html>)html"));
  std::vector<std::wstring> focused;
  Api().SciterWindowAttachEventHandler(window.Get(), RecordFocus, &focused, ENGINE_EVENTS_ALL);
  for (int i = 0; i < 7; ++i) window.Key(VK_TAB);
  EXPECT_EQ(focused, (std::vector<std::wstring>{L"note", L"name", L"agree", L"pick", L"ok", L"help", L"note"}));
  focused.clear();
  window.Key(VK_TAB, false, false, true);
  window.Key(VK_TAB, false, false, true);
  EXPECT_EQ(focused, (std::vector<std::wstring>{L"help", L"ok"}));
  Api().SciterWindowDetachEventHandler(window.Get(), RecordFocus, &focused);

  // Tab into a text input selects its text: typing replaces it.
  ASSERT_EQ(Api().SciterSetAttributeByName(window.Element("#name"), "value", L"old"), ENGINE_OK);
  for (int i = 0; i < 3; ++i) window.Key(VK_TAB, false, false, true);  // from ok: pick, agree, name
  window.Type(L"new");
  EXPECT_EQ(window.Value("#name"), L"new");
}

TEST(EngineKeys, CaretBlinksWhileAnInputHasTheFocus) {
  TestWindow window(200, 100);
  ASSERT_TRUE(window.Load("<html><body style='margin: 0'><input id=i style='position: absolute; left: 10px; top: 10px; "
                          "height: 20px; color: #000000; border: 1px solid #ffffff'></body></html>"));
  window.Click(100, 20);
  const int caretX = 13, middleY = 10 + 1 + 2 + 10;  // border, padding, half the height
  EXPECT_EQ(window.Pixel(caretX, middleY), RGB(0, 0, 0));
  ::SendMessageW(window.Get(), WM_TIMER, htmlengine::kCaretTimerId, 0);
  window.Pump();
  EXPECT_EQ(window.Pixel(caretX, middleY), RGB(255, 255, 255));
  ::SendMessageW(window.Get(), WM_TIMER, htmlengine::kCaretTimerId, 0);
  window.Pump();
  EXPECT_EQ(window.Pixel(caretX, middleY), RGB(0, 0, 0));
  ::SendMessageW(window.Get(), WM_TIMER, htmlengine::kCaretTimerId, 0);
  window.Key(VK_HOME);  // a key shows the caret at once
  EXPECT_EQ(window.Pixel(caretX, middleY), RGB(0, 0, 0));
}

const char kClosingPage[] = R"html(<html><head><script>
var returned = 0;
function returnedCount() { return returned; }
function closeHeadless() { try { view.close(); return 'closed'; } catch (e) { return 'refused'; } }
</script></head><body style="margin: 0">
<button id="close" style="position: absolute; left: 0; top: 0; width: 60px; height: 30px" onclick="view.close(); returned++">x</button>
</body></html>)html";

TEST(EngineKeys, ViewCloseAsksTheWindowsOwnerAfterTheCallReturns) {
  TestWindow window(200, 100);
  ASSERT_TRUE(window.Load(kClosingPage));
  window.allowClose = false;  // the owner says no: the page goes on
  ::SendMessageW(window.Get(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
  ::SendMessageW(window.Get(), WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
  EXPECT_EQ(window.closeRequests, 0);  // asked, not yet delivered: the script ran to its end first
  EXPECT_EQ(window.Call("returnedCount"), L"1");
  window.Pump();
  EXPECT_EQ(window.closeRequests, 1);
  ASSERT_TRUE(window.Alive());

  window.allowClose = true;
  window.Click(10, 10);
  EXPECT_EQ(window.closeRequests, 2);
  EXPECT_FALSE(window.Alive());

  // A page without a window has nobody to ask.
  TempFolder folder;
  folder.Write(L"page.html", kClosingPage);
  HeadlessDocument document;
  ASSERT_TRUE(Api().SciterLoadFile(document.Get(), PageUrl(folder, L"page.html").c_str()));
  EngineValue result;
  ASSERT_TRUE(Api().SciterCall(document.Get(), "closeHeadless", 0, nullptr, &result));
  EXPECT_EQ(ValueText(result), L"refused");
  Api().ValueClear(&result);
}

}  // namespace
