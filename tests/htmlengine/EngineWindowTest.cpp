// The engine in a real window (under the test display): a page with text, a
// picture, a styled button and an input is painted, clicked and typed into.
#include <gtest/gtest.h>

#include <vector>

#include "outside/htmlengine/InputEditor.h"
#include "outside/htmlengine/LayoutConstants.h"
#include "shared/Holders.h"
#include "tests/htmlengine/EngineFixture.h"
#include "tests/htmlengine/TestPictures.h"
#include "tests/htmlengine/TestWindow.h"

using namespace enginetest;

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 200;
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGreen = RGB(0, 255, 0);

// A 20x10 picture: the left half blue, the right half green; the top-right corner
// pixel fully transparent.
std::string TwoColourPng() {
  std::vector<unsigned char> pixels(20 * 10 * 4);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 20; ++x) {
      unsigned char* p = &pixels[(y * 20 + x) * 4];
      p[0] = 0;
      p[1] = x < 10 ? 0 : 255;
      p[2] = x < 10 ? 255 : 0;
      p[3] = (x == 19 && y == 0) ? 0 : 255;
    }
  return EncodePng(20, 10, pixels);
}

const char kWindowPage[] = R"html(<html><head><style>
body { margin: 0; background-color: #ffffff; font-size: 14px }
#btn { position: absolute; left: 10px; top: 10px; width: 80px; height: 30px; background-color: #ff0000;
       color: #ffffff; border: 1px solid #000000 }
#pic { position: absolute; left: 120px; top: 10px }
#sprite { position: absolute; left: 200px; top: 10px; width: 10px; height: 10px;
          background: url(pic.png) no-repeat -10px 0 }
#name { position: absolute; left: 10px; top: 60px; width: 120px }
.zh { position: absolute; top: 100px; font-size: 24px; font-family: "Microsoft YaHei" }
#label { position: absolute; left: 10px; top: 150px }
</style></head><body>
<button id="btn" onclick="this.setAttribute('data-clicked', 'yes')">OK</button>
<img id="pic" src="pic.png">
<div id="sprite"></div>
<input id="name">
<span class="zh" id="zh1" style="left: 10px">中</span><span class="zh" id="zh2" style="left: 60px">文</span>
<div id="label">plain text</div>
</body></html>)html";

class EnginePaintedWindow : public testing::Test {
 protected:
  void SetUp() override {
    window_.Folder().Write(L"pic.png", TwoColourPng());
    ASSERT_TRUE(window_.Load(kWindowPage));
  }

  COLORREF Pixel(int x, int y) { return window_.Pixel(x, y); }
  void Click(int x, int y, UINT press = WM_LBUTTONDOWN) { window_.Click(x, y, press); }
  ElementHandle Element(const char* selector) { return window_.Element(selector); }
  std::wstring Value(const char* selector) { return window_.Value(selector); }

  // The pixels of a square, to compare two glyphs.
  std::vector<COLORREF> Square(int left, int top, int size) {
    std::vector<COLORREF> out;
    for (int y = top; y < top + size; ++y)
      for (int x = left; x < left + size; ++x) out.push_back(Pixel(x, y));
    return out;
  }

  TestWindow window_{kWidth, kHeight};
};

TEST_F(EnginePaintedWindow, PaintsButtonPictureSpriteAndChineseText) {
  EXPECT_EQ(Pixel(15, 15), RGB(255, 0, 0));       // the button's background
  EXPECT_EQ(Pixel(10, 10), RGB(0, 0, 0));         // its border
  EXPECT_EQ(Pixel(125, 15), kBlue);               // the picture's left half
  EXPECT_EQ(Pixel(135, 15), kGreen);              // and its right half
  EXPECT_EQ(Pixel(139, 10), RGB(255, 255, 255));  // a transparent pixel shows the page
  EXPECT_EQ(Pixel(205, 15), kGreen);              // the sprite shows the picture's right half
  EXPECT_EQ(Pixel(250, 180), RGB(255, 255, 255)); // background

  // Two different Chinese characters draw differently (missing glyphs are all the same box).
  std::vector<COLORREF> first = Square(10, 100, 30), second = Square(60, 100, 30);
  auto inked = [](const std::vector<COLORREF>& pixels) {
    return std::count_if(pixels.begin(), pixels.end(), [](COLORREF c) { return c != RGB(255, 255, 255); });
  };
  EXPECT_GT(inked(first), 20);
  EXPECT_GT(inked(second), 20);
  EXPECT_NE(first, second);
}

TEST_F(EnginePaintedWindow, ButtonClickReachesItsHandlerAndBackgroundClickIsUnhandled) {
  Click(50, 25);
  EXPECT_EQ(Attribute(Element("#btn"), "data-clicked"), L"yes");
  EXPECT_EQ(window_.handledPresses, 1);
  EXPECT_EQ(window_.unhandledPresses, 0);

  Click(250, 180);                      // the page's background
  Click(20, 155);                       // plain text has no handler either
  Click(250, 180, WM_LBUTTONDBLCLK);    // so the main window may maximise on it
  EXPECT_EQ(window_.unhandledPresses, 3);
  EXPECT_EQ(window_.handledPresses, 1);
}

TEST_F(EnginePaintedWindow, TypedCharactersLandInTheFocusedInput) {
  Click(30, 70);
  window_.Type(L"ab中c");
  window_.Key(VK_BACK);
  window_.Key(VK_LEFT);
  window_.Key(VK_LEFT);
  window_.Type(L"x");
  window_.Key(VK_DELETE);
  window_.Type(L"\b");  // the backspace character adds nothing
  EXPECT_EQ(Value("#name"), L"ax中");

  Click(250, 180);  // focus leaves: typing goes nowhere
  window_.Type(L"z");
  EXPECT_EQ(Value("#name"), L"ax中");
}

TEST_F(EnginePaintedWindow, AnAttributeChangeRepaintsOnlyItsElement) {
  ASSERT_EQ(Api().SciterSetStyleAttribute(Element("#btn"), "background-color", L"#00ff00"), ENGINE_OK);
  MSG msg;
  UINT update = ::RegisterWindowMessageW(htmlengine::kUpdateMessageName);
  ASSERT_TRUE(::PeekMessageW(&msg, window_.Get(), update, update, PM_REMOVE));
  ::DispatchMessageW(&msg);
  ludorax::UniqueRegion damage(::CreateRectRgn(0, 0, 0, 0));
  ::GetUpdateRgn(window_.Get(), damage.Get(), FALSE);
  EXPECT_TRUE(::PtInRegion(damage.Get(), 15, 15));
  EXPECT_FALSE(::PtInRegion(damage.Get(), 125, 15));  // the picture was not touched
  EXPECT_FALSE(::PtInRegion(damage.Get(), 30, 70));   // nor the input
  ::UpdateWindow(window_.Get());
  EXPECT_EQ(Pixel(15, 15), kGreen);
}

TEST_F(EnginePaintedWindow, APaintBeforeThePostedUpdateLeavesNoChangeUndrawn) {
  ASSERT_EQ(Api().SciterSetStyleAttribute(Element("#btn"), "background-color", L"#0000ff"), ENGINE_OK);
  RECT elsewhere{250, 150, 260, 160};
  ::InvalidateRect(window_.Get(), &elsewhere, FALSE);
  ::UpdateWindow(window_.Get());  // paints before the update message is seen
  // One paint draws the change too: nothing is left for a second one.
  EXPECT_FALSE(::GetUpdateRect(window_.Get(), nullptr, FALSE));
  window_.Pump();
  EXPECT_EQ(Pixel(15, 15), kBlue);
}

// A window shown once its page is loaded, as the programs show theirs, has its first paint
// drawn straight onto it; every later paint is drawn off screen first. Both show the same.
TEST(EngineFirstPaint, DrawsWhatLaterPaintsDraw) {
  TestWindow window(kWidth, kHeight, false);
  window.Folder().Write(L"pic.png", TwoColourPng());
  ASSERT_TRUE(window.Load(kWindowPage));
  auto grid = [&window] {
    std::vector<COLORREF> pixels;
    for (int y = 0; y < kHeight; y += 3)
      for (int x = 0; x < kWidth; x += 3) pixels.push_back(window.Pixel(x, y));
    return pixels;
  };
  const std::vector<COLORREF> first = grid();
  EXPECT_EQ(window.Pixel(15, 15), RGB(255, 0, 0));
  EXPECT_EQ(window.Pixel(125, 15), kBlue);
  EXPECT_EQ(window.Pixel(205, 15), kGreen);

  ::InvalidateRect(window.Get(), nullptr, FALSE);
  ::UpdateWindow(window.Get());
  EXPECT_EQ(grid(), first);
}

TEST(EngineInputEditor, PasswordsShowDotsAndPasteTakesOneLine) {
  auto input = htmlengine::Element::CreateElement("input");
  input->SetAttribute("type", L"password");
  input->SetEditedValue(std::wstring(L"abc"));
  EXPECT_EQ(htmlengine::InputEditor::ShownText(*input), std::wstring(3, htmlengine::kPasswordDot));

  ASSERT_TRUE(::OpenClipboard(nullptr));
  ::EmptyClipboard();
  const wchar_t text[] = L"x\r\ny";
  HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, sizeof(text));
  memcpy(::GlobalLock(memory), text, sizeof(text));
  ::GlobalUnlock(memory);
  ::SetClipboardData(CF_UNICODETEXT, memory);
  ::CloseClipboard();

  htmlengine::InputEditor editor;
  editor.Focus(input.Get(), 1);
  bool changed = false;
  EXPECT_TRUE(editor.OnKey(VK_RIGHT, true, false, nullptr, nullptr, 1, changed));  // select "b"
  EXPECT_TRUE(editor.OnKey('V', false, true, nullptr, nullptr, 1, changed));
  EXPECT_TRUE(changed);
  EXPECT_EQ(*input->EditedValue(), L"ax yc");  // one line break, one space
  EXPECT_EQ(editor.Caret(), 4u);
}

}  // namespace
