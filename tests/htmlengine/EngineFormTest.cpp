// Form controls in a real window (under the test display): check boxes and radio
// groups, drop-down and list-box selects, text areas with the clipboard, and a
// paste of 100,000 characters.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "outside/htmlengine/LayoutConstants.h"
#include "tests/htmlengine/TestWindow.h"

using namespace enginetest;

namespace {

bool IsDark(COLORREF color) { return GetRValue(color) + GetGValue(color) + GetBValue(color) < 3 * 96; }

int DarkPixels(const TestWindow& window, const RECT& area) {
  int dark = 0;
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x) dark += IsDark(window.Pixel(x, y));
  return dark;
}

void PutOnClipboard(const std::wstring& text) {
  ASSERT_TRUE(::OpenClipboard(nullptr));
  ::EmptyClipboard();
  HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
  memcpy(::GlobalLock(memory), text.c_str(), (text.size() + 1) * sizeof(wchar_t));
  ::GlobalUnlock(memory);
  ::SetClipboardData(CF_UNICODETEXT, memory);
  ::CloseClipboard();
}

std::wstring ClipboardText() {
  std::wstring text;
  if (!::OpenClipboard(nullptr)) return L"(busy)";
  if (HANDLE data = ::GetClipboardData(CF_UNICODETEXT)) {
    text = static_cast<const wchar_t*>(::GlobalLock(data));
    ::GlobalUnlock(data);
  }
  ::CloseClipboard();
  return text;
}

BOOL CALLBACK TakeVisibleDropDown(HWND window, LPARAM param) {
  wchar_t name[64] = {};
  ::GetClassNameW(window, name, 64);
  if (std::wstring(name) != htmlengine::kDropDownClassName || !::IsWindowVisible(window)) return TRUE;
  *reinterpret_cast<HWND*>(param) = window;
  return FALSE;
}

// The open drop-down list of this thread, or null.
HWND FindDropDown() {
  HWND found = nullptr;
  ::EnumThreadWindows(::GetCurrentThreadId(), TakeVisibleDropDown, reinterpret_cast<LPARAM>(&found));
  return found;
}

const char kChecks[] = R"html(<html><head><style>
body { margin: 0; font-size: 14px }
input { position: absolute; margin: 0 }
#agree { left: 10px; top: 10px } #r1 { left: 10px; top: 40px } #r2 { left: 40px; top: 40px } #r3 { left: 70px; top: 40px }
#other { left: 10px; top: 70px }
</style><script>
var changes = 0;
function agreed() { return document.getElementById('agree').value; }
function checkedRadio() { var all = document.querySelectorAll('input[name=g]'); for (var i = 0; i < all.length; ++i) if (all[i].value) return all[i].id; return 'none'; }
function changeCount() { return changes; }
</script></head><body>
<input type="checkbox" id="agree" onchange="changes++">
<input type="radio" name="g" id="r1" checked onchange="changes++">
<input type="radio" name="g" id="r2" onchange="changes++">
<input type="radio" name="g" id="r3" onchange="changes++">
<input type="radio" name="h" id="other" checked>
</body></html>)html";

TEST(EngineFormControls, CheckBoxAndRadioGroupToggleByClickAndSpace) {
  TestWindow window(200, 100);
  ASSERT_TRUE(window.Load(kChecks));
  const RECT box{10, 10, 10 + htmlengine::kCheckBoxSize, 10 + htmlengine::kCheckBoxSize};
  int emptyInk = DarkPixels(window, box);

  window.Click(16, 16);
  EXPECT_EQ(window.Value("#agree"), L"true");
  EXPECT_EQ(window.Call("agreed"), L"true");
  EXPECT_EQ(Attribute(window.Element("#agree"), "checked"), L"checked");  // what :checked and the program see
  EXPECT_GT(DarkPixels(window, box), emptyInk + 4);                        // the tick is drawn
  window.Key(VK_SPACE);  // the click focused it
  EXPECT_EQ(window.Value("#agree"), L"false");
  EXPECT_EQ(DarkPixels(window, box), emptyInk);

  window.Click(46, 46);
  EXPECT_EQ(window.Call("checkedRadio"), L"r2");
  EXPECT_EQ(window.Value("#r1"), L"false");
  EXPECT_EQ(window.Value("#other"), L"true");  // another name is another group
  window.Click(46, 46);                        // a checked radio stays checked
  EXPECT_EQ(window.Call("checkedRadio"), L"r2");
  window.Key(VK_TAB);  // to r3
  window.Key(VK_SPACE);
  EXPECT_EQ(window.Call("checkedRadio"), L"r3");
  EXPECT_EQ(window.Call("changeCount"), L"4");  // two for the box, one each for r2 and r3

  // The program sets a state through the table; the group follows.
  EngineValue on;
  Api().ValueInit(&on);
  Api().ValueIntDataSet(&on, 1, ENGINE_VALUE_BOOL, 0);
  EXPECT_EQ(Api().SciterSetValue(window.Element("#r1"), &on), ENGINE_OK);
  EXPECT_EQ(window.Call("checkedRadio"), L"r1");
  EXPECT_EQ(Attribute(window.Element("#r3"), "checked"), L"");
}

TEST(EngineFormControls, DisabledCheckBoxIgnoresClicks) {
  TestWindow window(100, 50);
  ASSERT_TRUE(window.Load("<html><body style='margin: 0'><input type=checkbox id=c disabled style='margin: 0'></body></html>"));
  window.Click(5, 5);
  EXPECT_EQ(window.Value("#c"), L"false");
}

const char kSelect[] = R"html(<html><head><style>
body { margin: 0; font-size: 14px }
#s { position: absolute; left: 10px; top: 10px; width: 120px }
#other { position: absolute; left: 10px; top: 100px; width: 60px; height: 20px }
</style><script>
var changes = 0;
function chosen() { return document.getElementById('s').value + ' ' + changes; }
</script></head><body>
<select id="s" onchange="changes++"><option value="a">Apple</option><option value="b" selected>Banana</option><option value="c">Cherry</option></select>
<div id="other">elsewhere</div>
</body></html>)html";

TEST(EngineFormControls, DropDownOpensByClickChoosesByKeyboardAndClosesOnEscOutsideAndOwnerChanges) {
  TestWindow window(200, 160);
  ASSERT_TRUE(window.Load(kSelect));
  EXPECT_EQ(window.Call("chosen"), L"b 0");

  window.Click(40, 18);
  HWND list = FindDropDown();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(::GetWindow(list, GW_OWNER), window.Get());
  RECT listRect{}, page{};
  ::GetWindowRect(list, &listRect);
  ::GetWindowRect(window.Get(), &page);
  EXPECT_GE(listRect.top, page.top + 10);  // under the control

  window.Key(VK_DOWN);
  EXPECT_EQ(window.Call("chosen"), L"b 0");  // only the highlight moves while open
  window.Key(VK_RETURN);
  EXPECT_EQ(FindDropDown(), nullptr);
  EXPECT_EQ(window.Call("chosen"), L"c 1");

  // Esc closes without a choice.
  window.Click(40, 18);
  ASSERT_NE(FindDropDown(), nullptr);
  window.Key(VK_UP);
  window.Key(VK_ESCAPE);
  EXPECT_EQ(FindDropDown(), nullptr);
  EXPECT_EQ(window.Call("chosen"), L"c 1");

  // A click outside the list (it holds the mouse, so the press comes to it).
  window.Click(40, 18);
  list = FindDropDown();
  ASSERT_NE(list, nullptr);
  POINT outside{30, 110};
  ::MapWindowPoints(window.Get(), list, &outside, 1);
  ::SendMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(outside.x, outside.y));
  window.Pump();
  EXPECT_EQ(FindDropDown(), nullptr);
  EXPECT_EQ(window.Call("chosen"), L"c 1");

  // A click on a row chooses it.
  window.Click(40, 18);
  list = FindDropDown();
  ASSERT_NE(list, nullptr);
  ::SendMessageW(list, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));  // the first row
  window.Pump();
  EXPECT_EQ(FindDropDown(), nullptr);
  EXPECT_EQ(window.Call("chosen"), L"a 2");

  // Keyboard only: Alt+Down opens, and the page's window moving closes it.
  window.Key(VK_DOWN, false, true);
  list = FindDropDown();
  ASSERT_NE(list, nullptr);
  ::SetWindowPos(window.Get(), nullptr, 5, 5, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  window.Pump();
  EXPECT_FALSE(::IsWindow(list));

  // Destroying the page's window takes the list with it.
  window.Click(40, 18);
  list = FindDropDown();
  ASSERT_NE(list, nullptr);
  ::DestroyWindow(window.Get());
  window.Pump();
  EXPECT_FALSE(::IsWindow(list));
}

TEST(EngineFormControls, ListBoxChoosesByClickAndKeys) {
  TestWindow window(200, 160);
  std::string options;
  for (int i = 0; i < 10; ++i) options += "<option>row" + std::to_string(i) + "</option>";
  ASSERT_TRUE(window.Load("<html><body style='margin: 0; font-size: 14px'><select id=l size=4 style='position: absolute; "
                          "left: 0; top: 0; width: 100px; line-height: 20px; padding: 0; border: none'>" +
                          options + "</select></body></html>"));
  EXPECT_EQ(window.Value("#l"), L"row0");
  window.Click(20, 50);  // the third row
  EXPECT_EQ(window.Value("#l"), L"row2");
  window.Key(VK_DOWN);
  EXPECT_EQ(window.Value("#l"), L"row3");
  window.Key(VK_END);
  EXPECT_EQ(window.Value("#l"), L"row9");
  // The chosen row is in view, highlighted at the bottom.
  EXPECT_EQ(window.Pixel(90, 70), ::GetSysColor(COLOR_HIGHLIGHT) & 0xFFFFFF);
  EXPECT_NE(window.Pixel(90, 10), ::GetSysColor(COLOR_HIGHLIGHT) & 0xFFFFFF);
}

const char kTextAreas[] = R"html(<html><head><style>
body { margin: 0; font-size: 14px }
textarea { position: absolute; left: 10px; width: 150px; color: #000000 }
#a { top: 10px } #b { top: 70px }
#p { position: absolute; left: 10px; top: 130px }
</style></head><body>
<textarea id="a" rows="2"></textarea><textarea id="b" rows="2"></textarea><input id="p" type="password">
</body></html>)html";

TEST(EngineFormControls, TextAreaEditsLinesAndCopiesThroughTheClipboard) {
  TestWindow window(200, 170);
  ASSERT_TRUE(window.Load(kTextAreas));
  window.Click(20, 20);
  window.Type(L"one");
  window.Key(VK_RETURN);  // the key itself types nothing: its character does
  window.Type(L"\rtwo");
  EXPECT_EQ(window.Value("#a"), L"one\ntwo");
  window.Key(VK_UP);
  window.Key(VK_END);
  window.Type(L"x");
  EXPECT_EQ(window.Value("#a"), L"onex\ntwo");

  window.Key('A', true);
  window.Key('C', true);
  EXPECT_EQ(ClipboardText(), L"onex\r\ntwo");
  window.Key('X', true);
  EXPECT_EQ(window.Value("#a"), L"");

  window.Click(20, 80);
  window.Key('V', true);
  EXPECT_EQ(window.Value("#b"), L"onex\ntwo");

  // A password is never copied.
  window.Click(20, 135);
  window.Type(L"secret");
  window.Key('A', true);
  window.Key('C', true);
  window.Key('X', true);
  EXPECT_EQ(ClipboardText(), L"onex\r\ntwo");
  EXPECT_EQ(window.Value("#p"), L"secret");
}

TEST(EngineFormControls, TextAreaScrollsToTheCaret) {
  TestWindow window(200, 170);
  ASSERT_TRUE(window.Load(kTextAreas));
  const RECT inside{13, 13, 157, 45};
  window.Click(20, 20);
  window.Type(L"\r\r\r\r\rMMMMMM");  // five empty lines, then ink on the sixth
  EXPECT_GT(DarkPixels(window, inside), 60);
  window.Key(VK_HOME, true);  // back to the top: the empty lines (and the caret) show again
  EXPECT_LT(DarkPixels(window, inside), 30);
}

TEST(EngineFormControls, HundredThousandCharacterPasteStaysResponsive) {
  TestWindow window(200, 170);
  ASSERT_TRUE(window.Load(kTextAreas));
  std::wstring big;
  for (int i = 0; i < 100000; ++i) big += (i % 100 == 99) ? L' ' : static_cast<wchar_t>(L'a' + i % 26);
  PutOnClipboard(big);
  window.Click(20, 20);
  window.Key('V', true);
  EXPECT_EQ(window.Value("#a").size(), 100000u);
  // Clicks, keys and paints over the long value, each measuring it again.
  for (int i = 0; i < 5; ++i) {
    window.Click(60, 25);
    window.Key(VK_DOWN);
    window.Type(L"z");
    ::InvalidateRect(window.Get(), nullptr, FALSE);
    window.Pump();
  }
  EXPECT_EQ(window.Value("#a").size(), 100005u);
  DWORD_PTR answer = 0;
  EXPECT_NE(::SendMessageTimeoutW(window.Get(), WM_NULL, 0, 0, SMTO_BLOCK, 5000, &answer), 0);
}

}  // namespace
