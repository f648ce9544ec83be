// Scrolling and the drawing pages need, in a real window (under the test display):
// a list of 200 rows in an `overflow: auto` box scrolled by the wheel, by its bar
// and by keys, clicked where its rows show; rounded corners, opacity and inline
// backgrounds checked by pixels.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "outside/htmlengine/LayoutConstants.h"
#include "tests/htmlengine/EngineFixture.h"

using namespace enginetest;
using htmlengine::kScrollBarSize;
using htmlengine::kScrollLineStep;
using htmlengine::kScrollThumbColor;
using htmlengine::kScrollTrackColor;

namespace {

// A visible pop-up window whose page the engine draws and whose input it takes;
// messages go to it as a user's would.
class TestWindow {
 public:
  TestWindow(int width, int height) {
    static const ATOM kClass = [] {
      WNDCLASSEXW wc{};
      wc.cbSize = sizeof(wc);
      wc.lpfnWndProc = Proc;
      wc.hInstance = ::GetModuleHandleW(nullptr);
      wc.lpszClassName = L"htmlengine-scroll-test";
      return ::RegisterClassExW(&wc);
    }();
    window_ = ::CreateWindowExW(WS_EX_TOPMOST, MAKEINTATOM(kClass), L"scroll test", WS_POPUP | WS_VISIBLE, 0, 0, width,
                                height, nullptr, nullptr, ::GetModuleHandleW(nullptr), this);
  }
  ~TestWindow() {
    ::SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    ::DestroyWindow(window_);
    Pump();
  }
  TestWindow(const TestWindow&) = delete;
  TestWindow& operator=(const TestWindow&) = delete;

  bool Load(const std::string& html) {
    folder_.Write(L"page.html", html);
    if (!Api().SciterLoadFile(window_, PageUrl(folder_, L"page.html").c_str())) return false;
    Pump();
    return true;
  }
  HWND Get() const { return window_; }
  void Pump() {
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&msg);
    ::UpdateWindow(window_);
  }
  COLORREF Pixel(int x, int y) const {
    HDC dc = ::GetDC(window_);
    COLORREF color = ::GetPixel(dc, x, y) & 0xFFFFFF;
    ::ReleaseDC(window_, dc);
    return color;
  }
  void Click(int x, int y) {
    ::SendMessageW(window_, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
    ::SendMessageW(window_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    ::SendMessageW(window_, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    Pump();
  }
  void Key(UINT key) {
    ::SendMessageW(window_, WM_KEYDOWN, key, 1);
    ::SendMessageW(window_, WM_KEYUP, key, 1 | (3u << 30));
    Pump();
  }
  // Wheel notches over a client point (positive: away from the user).
  void Wheel(int x, int y, int notches) {
    POINT screen{x, y};
    ::ClientToScreen(window_, &screen);
    ::SendMessageW(window_, WM_MOUSEWHEEL, MAKEWPARAM(0, notches * WHEEL_DELTA), MAKELPARAM(screen.x, screen.y));
    Pump();
  }
  // A page function's result as text.
  std::wstring Call(const char* function) {
    EngineValue result;
    if (!Api().SciterCall(window_, function, 0, nullptr, &result)) return L"(failed)";
    std::wstring text = ValueText(result);
    Api().ValueClear(&result);
    return text;
  }

  // Presses the engine left to the window (which would drag the window by them).
  int unhandledPresses = 0;

 private:
  static LRESULT CALLBACK Proc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE)
      ::SetWindowLongPtrW(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
    auto* self = reinterpret_cast<TestWindow*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    BOOL handled = FALSE;
    LRESULT result = Api().SciterProcND(window, msg, wParam, lParam, &handled);
    if (self && msg == WM_LBUTTONDOWN && !handled) ++self->unhandledPresses;
    return handled ? result : ::DefWindowProcW(window, msg, wParam, lParam);
  }

  TempFolder folder_;
  HWND window_ = nullptr;
};

constexpr int kRows = 200;
constexpr int kRowHeight = 20;
constexpr int kListLeft = 10, kListTop = 10, kListWidth = 200, kListHeight = 100;
constexpr int kMaxScroll = kRows * kRowHeight - kListHeight;
constexpr int kBarX = kListLeft + kListWidth - kScrollBarSize / 2;

std::string ListPage() {
  std::string page = R"(<html><head><style>
body { margin: 0; background-color: #ffffff }
#list { position: absolute; left: 10px; top: 10px; width: 200px; height: 100px; overflow: auto }
.row { height: 20px }
</style><script>
var clicked = "";
function lastClicked() { return clicked; }
function hoveredRow() { var row = document.querySelector(".row:hover"); return row ? row.id : ""; }
function listTop() { return document.getElementById("list").scrollTop; }
function scrollToEnd() { document.getElementById("list").scrollTop = 100000; return 0; }
</script></head><body><div id="list">)";
  for (int i = 0; i < kRows; ++i)
    page += "<div class='row' id='r" + std::to_string(i) + "' onclick='clicked = this.id'>row " + std::to_string(i) + "</div>";
  return page + "</div></body></html>";
}

int WheelStep() {
  UINT lines = 3;
  ::SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
  return static_cast<int>(lines) * kScrollLineStep;
}

class EngineScrollingList : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(window_.Load(ListPage())); }

  int Top() { return std::stoi(window_.Call("listTop")); }
  std::wstring Clicked() { return window_.Call("lastClicked"); }
  void Send(UINT msg, int x, int y, WPARAM keys = 0) { ::SendMessageW(window_.Get(), msg, keys, MAKELPARAM(x, y)); }
  // A press on the bar at one height, moved to another and released there.
  void Drag(int fromY, int toY) {
    Send(WM_MOUSEMOVE, kBarX, fromY);
    Send(WM_LBUTTONDOWN, kBarX, fromY, MK_LBUTTON);
    Send(WM_MOUSEMOVE, kBarX, (fromY + toY) / 2, MK_LBUTTON);
    Send(WM_MOUSEMOVE, kBarX, toY, MK_LBUTTON);
    Send(WM_LBUTTONUP, kBarX, toY);
    window_.Pump();
  }
  // The thumb's top edge, found by its colour along the bar.
  int ThumbTop() {
    for (int y = kListTop; y < kListTop + kListHeight; ++y)
      if (window_.Pixel(kBarX, y) == kScrollThumbColor) return y;
    return -1;
  }

  TestWindow window_{320, 200};
};

TEST_F(EngineScrollingList, WheelScrollsTheListAndAClickReachesTheRowShownThere) {
  EXPECT_EQ(window_.Pixel(kBarX, kListTop + kListHeight - 2), kScrollTrackColor);
  EXPECT_EQ(ThumbTop(), kListTop);
  window_.Click(50, 55);  // hovers row 2
  window_.Wheel(50, 55, -1);  // one notch toward the user
  EXPECT_EQ(Top(), WheelStep());
  // What lies under the mouse now is hovered.
  std::wstring hovered = L"r" + std::to_wstring((WheelStep() + 55 - kListTop) / kRowHeight);
  EXPECT_EQ(window_.Call("hoveredRow"), hovered);
  int shownRow = (WheelStep() + 5) / kRowHeight;
  window_.Click(50, kListTop + 5);
  EXPECT_EQ(Clicked(), L"r" + std::to_wstring(shownRow));

  // Below the box the rows that follow are clipped away: they take no click.
  int before = window_.unhandledPresses;
  window_.Click(50, kListTop + kListHeight + 20);
  EXPECT_EQ(Clicked(), L"r" + std::to_wstring(shownRow));
  EXPECT_EQ(window_.unhandledPresses, before + 1);

  window_.Wheel(50, 50, 2);  // back up, past the start
  EXPECT_EQ(Top(), 0);
  window_.Wheel(250, 150, -1);  // outside the list: nothing there scrolls
  EXPECT_EQ(Top(), 0);
}

TEST_F(EngineScrollingList, DraggingTheThumbScrollsAndPressingTheTrackPages) {
  Drag(kListTop + 2, kListTop + kListHeight + 50);  // past the bar's end
  EXPECT_EQ(Top(), kMaxScroll);
  EXPECT_EQ(window_.Pixel(kBarX, kListTop + kListHeight - 2), kScrollThumbColor);
  window_.Click(50, kListTop + kListHeight - 5);
  EXPECT_EQ(Clicked(), L"r" + std::to_wstring(kRows - 1));

  int thumb = ThumbTop();
  ASSERT_GT(thumb, kListTop);
  Drag(thumb + 2, thumb + 2 - (kListHeight - htmlengine::kScrollThumbMinimum) / 2);  // half-way back
  EXPECT_NEAR(Top(), kMaxScroll / 2, kMaxScroll / 20);

  Drag(ThumbTop() + 2, 0);
  EXPECT_EQ(Top(), 0);
  window_.Click(kBarX, kListTop + kListHeight - 3);  // the track below the thumb: a page down
  EXPECT_EQ(Top(), kListHeight - kScrollLineStep);
}

TEST_F(EngineScrollingList, KeysScrollTheListLastPressedAndScriptsReadAndSetScrollTop) {
  window_.Click(50, kListTop + 5);
  window_.Key(VK_NEXT);
  EXPECT_EQ(Top(), kListHeight - kScrollLineStep);
  window_.Key(VK_DOWN);
  EXPECT_EQ(Top(), kListHeight);
  window_.Key(VK_UP);
  window_.Key(VK_PRIOR);
  EXPECT_EQ(Top(), 0);
  window_.Key(VK_END);
  EXPECT_EQ(Top(), kMaxScroll);
  window_.Key(VK_HOME);
  EXPECT_EQ(Top(), 0);

  EXPECT_EQ(window_.Call("scrollToEnd"), L"0");
  EXPECT_EQ(Top(), kMaxScroll);  // held within range
  window_.Pump();
  window_.Click(50, kListTop + kListHeight - 5);
  EXPECT_EQ(Clicked(), L"r" + std::to_wstring(kRows - 1));
}

bool Near(COLORREF actual, COLORREF expected, int tolerance = 3) {
  return std::abs(GetRValue(actual) - GetRValue(expected)) <= tolerance &&
         std::abs(GetGValue(actual) - GetGValue(expected)) <= tolerance &&
         std::abs(GetBValue(actual) - GetBValue(expected)) <= tolerance;
}

TEST(EngineDrawing, RoundedCornersOpacityAndInlineBackgroundsByPixels) {
  TestWindow window(320, 200);
  ASSERT_TRUE(window.Load(R"(<html><head><style>
body { margin: 0; background-color: #ffffff }
div { position: absolute; top: 10px }
#round { left: 10px; width: 60px; height: 60px; background-color: #ff0000; border-radius: 20px }
#ring { left: 90px; width: 60px; height: 60px; background-color: #00ff00; border: 4px solid #0000ff; border-radius: 15px }
#faded { left: 170px; width: 60px; height: 60px; background-color: #000000; opacity: 0.5 }
#faded p { margin: 0; height: 20px; background-color: #ff0000 }
#line { top: 100px; left: 10px; font-size: 12px }
#line span { background-color: #00ff00; padding: 0 10px }
</style></head><body>
<div id="round"></div><div id="ring"></div><div id="faded"><p></p></div>
<div id="line"><span>b</span>c</div>
</body></html>)"));
  const COLORREF white = RGB(255, 255, 255);
  struct Probe {
    const char* what;
    int x, y;
    COLORREF expected;
  } probes[] = {
      {"round: the corner is cut", 11, 11, white},
      {"round: the middle", 40, 40, RGB(255, 0, 0)},
      {"round: the middle of its left edge", 10, 40, RGB(255, 0, 0)},
      {"round: just inside the curve", 17, 17, RGB(255, 0, 0)},
      {"ring: the corner is cut", 91, 11, white},
      {"ring: the border at its left edge", 91, 40, RGB(0, 0, 255)},
      {"ring: the border follows the curve", 94, 19, RGB(0, 0, 255)},
      {"ring: the background inside", 120, 40, RGB(0, 255, 0)},
      {"faded: black at half", 200, 50, RGB(128, 128, 128)},
      {"faded: its red child at half", 200, 20, RGB(255, 128, 128)},
      {"the inline span's padding: its background where it has no text", 13, 106, RGB(0, 255, 0)},
      {"outside everything", 300, 180, white},
  };
  for (const auto& p : probes) {
    COLORREF actual = window.Pixel(p.x, p.y);
    EXPECT_TRUE(Near(actual, p.expected)) << p.what << ": " << std::hex << actual;
  }
}

}  // namespace
