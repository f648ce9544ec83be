// The control painters on real controls: one-colour images per state, so that a pixel
// names what was drawn. Owner-drawn buttons and statics are drawn by a WM_DRAWITEM the
// test sends with a memory DC; the others are read back from their window after
// UpdateWindow. The parent is a recording window that erases in one colour and hands
// WM_DRAWITEM to the item, as a skinned page does.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "InstallerTestSupport.h"
#include "installer/DlgMain.h"
#include "installer/GdiPlusHeaders.h"
#include "installer/InstallerConstants.h"
#include "installer/SkinButton.h"
#include "installer/SkinCheckBox.h"
#include "installer/SkinEditor.h"
#include "installer/SkinFolder.h"
#include "installer/SkinFont.h"
#include "installer/SkinGallery.h"
#include "installer/SkinProgress.h"
#include "installer/SkinText.h"

namespace {

using namespace ludorax::installer;
using installer_test::Canvas;
using installer_test::GdiplusSession;
using installer_test::MessageLog;
using installer_test::TestWindow;

constexpr COLORREF kPage = RGB(10, 20, 30);  // what the parent paints beneath the controls
constexpr COLORREF kPaintRed = RGB(255, 0, 0);
constexpr COLORREF kPaintGreen = RGB(0, 255, 0);
constexpr COLORREF kPaintBlue = RGB(0, 0, 255);
constexpr COLORREF kGray = RGB(128, 128, 128);
constexpr COLORREF kPaintYellow = RGB(255, 255, 0);
constexpr COLORREF kPaintWhite = RGB(255, 255, 255);
constexpr COLORREF kText = RGB(250, 0, 250);
// One image per button state: normal, hot, pressed, disabled, focused.
constexpr COLORREF kStateColors[CSkinButton::kStates] = {kPaintRed, kPaintGreen, kPaintBlue, kGray, kPaintYellow};

class SkinPaintersTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    gdiplus_ = new GdiplusSession;
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_PROGRESS_CLASS};
    ::InitCommonControlsEx(&controls);
  }
  static void TearDownTestSuite() { delete gdiplus_; }

  void SetUp() override {
    SkinFolder::Instance().Set(skin_.Path());
    for (int i = 0; i < CSkinButton::kStates; ++i)
      installer_test::WriteSolidBmp(skin_, L"state" + std::to_wstring(i) + L".bmp", 4, 4, kStateColors[i]);
    for (const auto& [name, color] : {std::pair{L"red.bmp", kPaintRed}, std::pair{L"green.bmp", kPaintGreen},
                                      std::pair{L"blue.bmp", kPaintBlue}, std::pair{L"gray.bmp", kGray},
                                      std::pair{L"yellow.bmp", kPaintYellow}})
      installer_test::WriteSolidBmp(skin_, name, 10, 16, color);
    ::SetPropW(parent_.Get(), L"background", reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(kPage + 1)));
    ::SetPropW(parent_.Get(), L"reflect", reinterpret_cast<HANDLE>(1));
    ::ShowWindow(parent_.Get(), SW_SHOWNOACTIVATE);
    MessageLog::Clear();
    CSkinProgress::ResetProcessMaximumForTests();
  }
  void TearDown() override {
    ::RemovePropW(parent_.Get(), L"background");
    ::RemovePropW(parent_.Get(), L"reflect");
  }

  // What the window shows once it has painted.
  static void Capture(HWND window, Canvas& canvas) {
    ::InvalidateRect(window, nullptr, TRUE);
    ::UpdateWindow(window);
    canvas.CopyFromWindow(window);
  }
  // An owner-drawn control drawn into the canvas with the item state.
  static void DrawItem(HWND window, UINT itemState, Canvas& canvas) {
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_BUTTON;
    item.CtlID = static_cast<UINT>(::GetDlgCtrlID(window));
    item.itemAction = ODA_DRAWENTIRE;
    item.itemState = itemState;
    item.hwndItem = window;
    item.hDC = canvas.Dc();
    ::GetClientRect(window, &item.rcItem);
    ::SendMessageW(window, WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
  }
  // The display follows a moved cursor a moment later, and may first report an earlier
  // move: the cursor counts as there once it stayed there for a while.
  static void MoveCursor(POINT to) {
    int steady = 0;
    installer_test::WaitUntil(
        [&] {
          POINT now{};
          ::GetCursorPos(&now);
          if (now.x != to.x || now.y != to.y) {
            ::SetCursorPos(to.x, to.y);
            steady = 0;
          }
          return ++steady > 10;
        },
        5000);
  }
  static bool TimerArrives(HWND window, DWORD withinMs) {
    const ULONGLONG end = ::GetTickCount64() + withinMs;
    MSG message;
    while (::GetTickCount64() < end) {
      if (::PeekMessageW(&message, window, WM_TIMER, WM_TIMER, PM_NOREMOVE)) return true;
      ::Sleep(10);
    }
    return false;
  }

  static GdiplusSession* gdiplus_;
  TempFolder skin_;
  TestWindow parent_{nullptr, 0, 200, 200, 400, 300, installer_test::RecordingClass()};
};
GdiplusSession* SkinPaintersTest::gdiplus_ = nullptr;

std::unique_ptr<CSkinButton> MakeButtonPainter(bool focusStatus = true) {
  auto painter = std::make_unique<CSkinButton>();
  for (int i = 0; i < CSkinButton::kStates; ++i) painter->SetStateImage(i, L"state" + std::to_wstring(i) + L".bmp");
  painter->SetFocusStatus(focusStatus);
  return painter;
}

TEST_F(SkinPaintersTest, AButtonIsDrawnInTheStateOfItsItem) {
  TestWindow button(parent_.Get(), 10, 20, 20, 100, 30, L"BUTTON", WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON);
  struct Case {
    const wchar_t* name;
    bool focusStatus;
    UINT itemState;
    int state;
  };
  const Case cases[] = {
      {L"normal", true, 0, CSkinButton::kNormal},
      {L"focused", true, ODS_FOCUS, CSkinButton::kFocused},
      {L"focused without focus status", false, ODS_FOCUS, CSkinButton::kNormal},
      {L"pressed", true, ODS_FOCUS | ODS_SELECTED, CSkinButton::kPressed},
      {L"pressed without focus status", false, ODS_FOCUS | ODS_SELECTED, CSkinButton::kPressed},
      {L"disabled", true, ODS_DISABLED | ODS_FOCUS, CSkinButton::kDisabled},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(c.name)));
    auto painter = MakeButtonPainter(c.focusStatus);
    ASSERT_TRUE(painter->SubclassWindow(button.Get()));
    Canvas canvas(100, 30, kPaintWhite);
    DrawItem(button.Get(), c.itemState, canvas);
    EXPECT_EQ(painter->CurrentState(), c.state);
    EXPECT_EQ(canvas.Pixel(50, 15), kStateColors[c.state]);
    EXPECT_EQ(canvas.Pixel(99, 29), kStateColors[c.state]);  // stretched over the whole button
  }
}

TEST_F(SkinPaintersTest, AButtonStaysOwnerDrawnAndGetsItsStyleBack) {
  TestWindow button(parent_.Get(), 10, 20, 20, 100, 30, L"BUTTON", WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON);
  const LONG_PTR style = ::GetWindowLongPtrW(button.Get(), GWL_STYLE);
  auto painter = MakeButtonPainter();
  ASSERT_TRUE(painter->SubclassWindow(button.Get()));
  // The type is replaced, not ORed into (a radio button ORed with owner-draw is no owner-drawn button).
  EXPECT_EQ(::GetWindowLongPtrW(button.Get(), GWL_STYLE) & BS_TYPEMASK, BS_OWNERDRAW);
  EXPECT_TRUE(::GetWindowLongPtrW(button.Get(), GWL_STYLE) & WS_CLIPSIBLINGS);
  ::SetWindowLongPtrW(button.Get(), GWL_STYLE, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON | BS_MULTILINE);
  EXPECT_EQ(::GetWindowLongPtrW(button.Get(), GWL_STYLE) & BS_TYPEMASK, BS_OWNERDRAW);
  // The way a dialog or an installer marks its default button, which sets the type
  // without WM_STYLECHANGING.
  ::SendMessageW(button.Get(), BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
  EXPECT_EQ(::GetWindowLongPtrW(button.Get(), GWL_STYLE) & BS_TYPEMASK, BS_OWNERDRAW);
  painter->Release();
  EXPECT_EQ(::GetWindowLongPtrW(button.Get(), GWL_STYLE), style);
}

TEST_F(SkinPaintersTest, AButtonTurnsHotUnderTheMouseAndBackAtTheFirstTickAfterItLeft) {
  TestWindow button(parent_.Get(), 10, 20, 20, 100, 30, L"BUTTON", WS_CHILD | WS_VISIBLE);
  auto painter = MakeButtonPainter();
  ASSERT_TRUE(painter->SubclassWindow(button.Get()));
  Canvas canvas(100, 30, kPaintWhite);
  EXPECT_FALSE(TimerArrives(button.Get(), 250));  // no timer while the mouse is elsewhere

  POINT inside{50, 15};
  ::ClientToScreen(button.Get(), &inside);
  MoveCursor(inside);
  ::SendMessageW(button.Get(), WM_MOUSEMOVE, 0, MAKELPARAM(50, 15));
  EXPECT_TRUE(painter->Hot());
  DrawItem(button.Get(), 0, canvas);
  EXPECT_EQ(canvas.Pixel(50, 15), kStateColors[CSkinButton::kHot]);
  EXPECT_TRUE(TimerArrives(button.Get(), 1000));
  installer_test::WaitUntil([] { return false; }, 300);  // ticks while the mouse stays
  EXPECT_TRUE(painter->Hot());

  // Moved away: the next tick ends the hot state and its timer.
  MoveCursor(POINT{5, 5});
  EXPECT_TRUE(installer_test::WaitUntil([&] { return !painter->Hot(); }, 1000));
  EXPECT_FALSE(TimerArrives(button.Get(), 300));
  DrawItem(button.Get(), 0, canvas);
  EXPECT_EQ(canvas.Pixel(50, 15), kStateColors[CSkinButton::kNormal]);

  // A disabled button starts no timer and never draws hot.
  DrawItem(button.Get(), ODS_DISABLED, canvas);
  MoveCursor(inside);
  ::SendMessageW(button.Get(), WM_MOUSEMOVE, 0, MAKELPARAM(50, 15));
  EXPECT_FALSE(TimerArrives(button.Get(), 300));
  DrawItem(button.Get(), ODS_DISABLED, canvas);
  EXPECT_EQ(canvas.Pixel(50, 15), kStateColors[CSkinButton::kDisabled]);
  MoveCursor(POINT{5, 5});
}

TEST_F(SkinPaintersTest, AButtonWithoutImagesShowsItsTextOverThePage) {
  TestWindow button(parent_.Get(), 10, 20, 20, 100, 30, L"BUTTON", WS_CHILD | WS_VISIBLE);
  ::SetWindowTextW(button.Get(), L"WWWWW");
  CSkinButton painter;
  painter.SetTextColors({kText, kText, kText, kText, kText});
  painter.SetFont(CreateSkinFont(24));
  ASSERT_TRUE(painter.SubclassWindow(button.Get()));
  Canvas canvas(100, 30, kPaintWhite);
  DrawItem(button.Get(), 0, canvas);
  EXPECT_EQ(canvas.Pixel(1, 1), kPage);
  EXPECT_TRUE(canvas.AnyPixel(RECT{0, 0, 100, 30}, kText));
}

TEST_F(SkinPaintersTest, AStaticIsOwnerDrawnWhateverItsTypeAndShowsItsValue) {
  TestWindow label(parent_.Get(), 11, 20, 60, 120, 24, L"STATIC", WS_CHILD | WS_VISIBLE | SS_RIGHT);
  const LONG_PTR style = ::GetWindowLongPtrW(label.Get(), GWL_STYLE);
  CSkinText painter;
  painter.SetImage(L"blue.bmp");
  painter.SetTextColor(kText);
  painter.SetFont(CreateSkinFont(20));
  painter.SetUseIniText(true);
  painter.SetProgress(true);
  painter.SetIniText(L"WW %d%%");
  ASSERT_TRUE(painter.SubclassWindow(label.Get()));
  EXPECT_EQ(::GetWindowLongPtrW(label.Get(), GWL_STYLE) & SS_TYPEMASK, SS_OWNERDRAW);

  Canvas canvas(120, 24, kPaintWhite);
  DrawItem(label.Get(), 0, canvas);
  EXPECT_EQ(canvas.Pixel(119, 0), kPaintBlue);
  EXPECT_TRUE(canvas.AnyPixel(RECT{0, 0, 60, 24}, kText));  // left-aligned
  // The right-aligned static, shown by the system as the skin draws it.
  Canvas window(120, 24, kPaintWhite);
  Capture(label.Get(), window);
  EXPECT_EQ(window.Pixel(119, 0), kPaintBlue);

  EXPECT_EQ(painter.Text(), L"WW 0%");
  ::SendMessageW(label.Get(), kSkinTextSetValueMessage, 40, 0);
  EXPECT_EQ(painter.Text(), L"WW 40%");
  // Out of range: the value stays, the static is still repainted.
  ::ValidateRect(label.Get(), nullptr);
  ::SendMessageW(label.Get(), kSkinTextSetValueMessage, 101, 0);
  EXPECT_EQ(painter.Value(), 40);
  RECT update{};
  EXPECT_TRUE(::GetUpdateRect(label.Get(), &update, FALSE));

  // A skin text is never a format of the program: what does not fit shows as it stands.
  painter.SetIniText(L"%s%n");
  EXPECT_EQ(painter.Text(), L"%s%n");
  painter.SetProgress(false);
  painter.SetIniText(L"%d");
  EXPECT_EQ(painter.Text(), L"%d");
  painter.SetUseIniText(false);
  ::SetWindowTextW(label.Get(), L"own text");
  EXPECT_EQ(painter.Text(), L"own text");

  painter.Release();
  EXPECT_EQ(::GetWindowLongPtrW(label.Get(), GWL_STYLE), style);
}

TEST_F(SkinPaintersTest, AnEditorTakesItsTextFromAFileOfOneTo102399Bytes) {
  struct Case {
    const wchar_t* name;
    std::size_t bytes;
    bool fromFile;
  };
  const Case cases[] = {
      {L"one byte", 1, true},
      {L"largest", 102399, true},
      {L"empty", 0, false},
      {L"too large", 102400, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(c.name)));
    // Lines, as a licence has them (one endless word would keep the box wrapping).
    std::string content(c.bytes, 'a');
    for (std::size_t i = 78; i + 1 < content.size(); i += 80) content.replace(i, 2, "\r\n");
    skin_.Write(L"licence.txt", content);
    TestWindow edit(parent_.Get(), 12, 20, 100, 200, 60, L"EDIT",
                    WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_AUTOVSCROLL);
    ::SendMessageW(edit.Get(), EM_SETLIMITTEXT, 0, 0);
    CSkinEditor painter;
    painter.SetUseIniText(true);
    painter.SetIniText(L"from the skin");
    painter.LoadTextFile(L"licence.txt");
    ASSERT_TRUE(painter.SubclassWindow(edit.Get()));
    const int length = ::GetWindowTextLengthW(edit.Get());
    if (c.fromFile) {
      EXPECT_EQ(length, static_cast<int>(c.bytes));
    } else {
      EXPECT_EQ(installer_test::WindowText(edit.Get()), L"from the skin");
    }
  }
}

TEST_F(SkinPaintersTest, AnEditorAnswersItsColoursEnabledAndDisabled) {
  TestWindow edit(parent_.Get(), 12, 20, 100, 200, 24, L"EDIT", WS_CHILD | WS_VISIBLE);
  CSkinEditor painter;
  painter.SetTextColor(kText);
  ASSERT_TRUE(painter.SubclassWindow(edit.Get()));
  ludorax::WindowDc dc(edit.Get());
  const auto dcParam = reinterpret_cast<WPARAM>(dc.Get());
  const auto self = reinterpret_cast<LPARAM>(edit.Get());
  EXPECT_EQ(::SendMessageW(edit.Get(), WM_CTLCOLOREDIT, dcParam, self),
            reinterpret_cast<LRESULT>(::GetStockObject(WHITE_BRUSH)));
  EXPECT_EQ(::GetTextColor(dc.Get()), kText);

  // A disabled box asks as a static; its brush is made once.
  ::EnableWindow(edit.Get(), FALSE);
  const LRESULT disabled = ::SendMessageW(edit.Get(), WM_CTLCOLORSTATIC, dcParam, self);
  LOGBRUSH brush{};
  ASSERT_TRUE(::GetObjectW(reinterpret_cast<HBRUSH>(disabled), sizeof brush, &brush));
  EXPECT_EQ(brush.lbColor, kEditorDisabledColor);
  EXPECT_EQ(::SendMessageW(edit.Get(), WM_CTLCOLOREDIT, dcParam, self), disabled);
}

TEST_F(SkinPaintersTest, ACheckBoxShowsTheImageOfItsCheckAndItsTextBesideIt) {
  TestWindow box(parent_.Get(), 13, 20, 140, 160, 30, L"BUTTON", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX);
  CSkinCheckBox painter;
  painter.SetImages(L"red.bmp", L"green.bmp");  // 10 x 16
  painter.SetUseIniText(true);
  ASSERT_TRUE(painter.SubclassWindow(box.Get()));
  Canvas canvas(160, 30, kPaintWhite);
  Capture(box.Get(), canvas);
  EXPECT_EQ(canvas.Pixel(8, 15), kPaintRed);  // a 16 x 16 square, vertically centred
  EXPECT_EQ(canvas.Pixel(8, 6), kPage);
  EXPECT_EQ(canvas.Pixel(100, 15), kPage);

  // The system's box draws itself straight onto the screen when clicked, checked or
  // focused; the skin is there again before the message returns.
  ::SendMessageW(box.Get(), BM_CLICK, 0, 0);
  canvas.CopyFromWindow(box.Get());
  EXPECT_EQ(canvas.Pixel(8, 15), kPaintGreen);
  EXPECT_EQ(canvas.Pixel(2, 15), kPaintGreen);
  ::SendMessageW(box.Get(), BM_SETCHECK, BST_UNCHECKED, 0);
  canvas.CopyFromWindow(box.Get());
  EXPECT_EQ(canvas.Pixel(8, 15), kPaintRed);
  ::SendMessageW(box.Get(), BM_SETCHECK, BST_CHECKED, 0);
  ::SetFocus(box.Get());
  canvas.CopyFromWindow(box.Get());
  EXPECT_EQ(canvas.Pixel(8, 15), kPaintGreen);
  EXPECT_EQ(canvas.Pixel(100, 15), kPage);

  // Only the right part repainted: the image stays at the left, not at the part's edge.
  RECT right{80, 0, 160, 30};
  ::InvalidateRect(box.Get(), &right, TRUE);
  ::UpdateWindow(box.Get());
  canvas.CopyFromWindow(box.Get());
  EXPECT_EQ(canvas.Pixel(88, 15), kPage);
  EXPECT_EQ(canvas.Pixel(8, 15), kPaintGreen);

  // Without images (an empty name is none) the text starts 10 px from the left.
  painter.SetImages(L"", L"");
  painter.SetTextColor(kText);
  painter.SetFont(CreateSkinFont(24));
  painter.SetIniText(L"WWWW");
  Capture(box.Get(), canvas);
  EXPECT_FALSE(canvas.AnyPixel(RECT{0, 0, 10, 30}, kText));
  EXPECT_TRUE(canvas.AnyPixel(RECT{10, 0, 60, 30}, kText));
}

TEST_F(SkinPaintersTest, AGalleryShowsItsImagesInTurn) {
  installer_test::WriteTransparentPng(skin_, L"clear.png", 10, 10);
  TestWindow picture(parent_.Get(), 14, 20, 180, 100, 60, L"STATIC", WS_CHILD | WS_VISIBLE);
  CSkinGallery painter;
  painter.SetImages({L"red.bmp", L"green.bmp", L"blue.bmp", L"", L"yellow.bmp"});
  painter.SetInterval(60000);  // the test ticks it
  painter.SetImageRect(RECT{10, 10, 80, 40});
  ASSERT_TRUE(painter.SubclassWindow(picture.Get()));
  Canvas canvas(100, 60, kPaintWhite);
  const COLORREF expected[] = {kPaintRed, kPaintGreen, kPaintBlue, kPaintRed, kPaintGreen};
  for (COLORREF color : expected) {
    Capture(picture.Get(), canvas);
    EXPECT_EQ(canvas.Pixel(50, 30), color);
    EXPECT_EQ(canvas.Pixel(5, 5), kPage);  // outside the image rectangle
    ::SendMessageW(picture.Get(), WM_TIMER, kGalleryTimerId, 0);
  }

  // Each picture starts from the page: a transparent image does not show the one before.
  painter.SetImages({L"red.bmp", L"clear.png", L"", L"", L""});
  Capture(picture.Get(), canvas);
  EXPECT_EQ(canvas.Pixel(50, 30), kPaintRed);
  ::SendMessageW(picture.Get(), WM_TIMER, kGalleryTimerId, 0);
  Capture(picture.Get(), canvas);
  EXPECT_EQ(canvas.Pixel(50, 30), kPage);
}

class SkinProgressTest : public SkinPaintersTest {
 protected:
  // A bar of 10 px ends and a 180 px middle.
  std::unique_ptr<CSkinProgress> MakePainter() {
    auto painter = std::make_unique<CSkinProgress>();
    painter->SetImages({L"gray.bmp", L"blue.bmp", L"yellow.bmp", L"red.bmp", L"green.bmp", L"red.bmp"});
    return painter;
  }
  TestWindow bar_{parent_.Get(), 15, 20, 250, 200, 20, PROGRESS_CLASSW, WS_CHILD | WS_VISIBLE};
  Canvas canvas_{200, 20, kPaintWhite};
};

// Where the fill ends: the first column after the left end that does not show it.
int FillEnd(const Canvas& canvas) {
  for (int x = 10; x < 190; ++x)
    if (canvas.Pixel(x, 10) != kPaintGreen) return x;
  return 190;
}

TEST_F(SkinProgressTest, TheFillFollowsThePositionWithinTheRange) {
  auto painter = MakePainter();
  ::SetWindowLongPtrW(bar_.Get(), GWL_EXSTYLE, WS_EX_STATICEDGE | WS_EX_CLIENTEDGE);
  const LONG_PTR exStyle = ::GetWindowLongPtrW(bar_.Get(), GWL_EXSTYLE);
  ASSERT_TRUE(painter->SubclassWindow(bar_.Get()));
  EXPECT_FALSE(::GetWindowLongPtrW(bar_.Get(), GWL_EXSTYLE) & (WS_EX_CLIENTEDGE | WS_EX_STATICEDGE));
  struct Case {
    const wchar_t* name;
    int low, high, position;
    int fillEnd;
    COLORREF left, right;
  };
  const Case cases[] = {
      {L"empty", 0, 100, 0, 10, kGray, kPaintYellow},
      {L"40 of 0-100", 0, 100, 40, 10 + 180 * 40 / 100, kPaintRed, kPaintYellow},
      {L"0-0 counts as a span of 1", 0, 0, 0, 10, kGray, kPaintYellow},
      {L"100 of 50-150 is half", 50, 150, 100, 10 + 90, kPaintRed, kPaintYellow},
      {L"full", 0, 30000, 30000, 190, kPaintRed, kPaintRed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(c.name)));
    CSkinProgress::ResetProcessMaximumForTests();
    ::SendMessageW(bar_.Get(), PBM_SETRANGE32, c.low, c.high);
    ::SendMessageW(bar_.Get(), PBM_SETPOS, c.position, 0);
    Capture(bar_.Get(), canvas_);
    EXPECT_EQ(FillEnd(canvas_), c.fillEnd);
    if (c.fillEnd < 189) {
      EXPECT_EQ(canvas_.Pixel((c.fillEnd + 190) / 2, 10), kPaintBlue);  // the bar's middle
    }
    EXPECT_EQ(canvas_.Pixel(5, 10), c.left);
    EXPECT_EQ(canvas_.Pixel(195, 10), c.right);
  }
  painter->Release();
  EXPECT_EQ(::GetWindowLongPtrW(bar_.Get(), GWL_EXSTYLE), exStyle);
}

// The bar shows the skin's whole picture by itself, as a full repaint draws it: once it
// is taken over (not what the control drew before) and after each step.
TEST_F(SkinProgressTest, TheBarShowsTheSkinsWholePictureByItself) {
  CSkinProgress::ResetProcessMaximumForTests();
  ::SendMessageW(bar_.Get(), PBM_SETPOS, 10, 0);
  ::UpdateWindow(bar_.Get());
  auto painter = MakePainter();
  painter->SetTextColor(kText);
  painter->SetFont(CreateSkinFont(18));
  painter->SetIniText(L"%d%%");
  ASSERT_TRUE(painter->SubclassWindow(bar_.Get()));
  Canvas repainted{200, 20, kPaintWhite};
  auto showsTheWholePicture = [&](int position) {
    SCOPED_TRACE(position);
    ::UpdateWindow(bar_.Get());
    canvas_.CopyFromWindow(bar_.Get());
    Capture(bar_.Get(), repainted);
    EXPECT_EQ(repainted.Pixel(5, 10), kPaintRed);  // the skin's filled left end
    int differing = 0;
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 200; ++x) differing += canvas_.Pixel(x, y) != repainted.Pixel(x, y);
    EXPECT_EQ(differing, 0);
  };
  showsTheWholePicture(10);
  for (int position : {20, 55, 100}) {
    ::SendMessageW(bar_.Get(), PBM_SETPOS, position, 0);
    showsTheWholePicture(position);
  }
}

TEST_F(SkinProgressTest, NoBarOfTheProcessMovesBack) {
  TestWindow second(parent_.Get(), 16, 20, 275, 200, 20, PROGRESS_CLASSW, WS_CHILD | WS_VISIBLE);
  auto painter = MakePainter();
  auto secondPainter = MakePainter();
  ASSERT_TRUE(painter->SubclassWindow(bar_.Get()));
  ASSERT_TRUE(secondPainter->SubclassWindow(second.Get()));
  ::SendMessageW(bar_.Get(), PBM_SETPOS, 40, 0);
  ::SendMessageW(bar_.Get(), PBM_SETPOS, 30, 0);
  EXPECT_EQ(::SendMessageW(bar_.Get(), PBM_GETPOS, 0, 0), 40);
  ::SendMessageW(second.Get(), PBM_SETPOS, 30, 0);
  EXPECT_EQ(::SendMessageW(second.Get(), PBM_GETPOS, 0, 0), 0);
  ::SendMessageW(second.Get(), PBM_SETPOS, 40, 0);
  EXPECT_EQ(::SendMessageW(second.Get(), PBM_GETPOS, 0, 0), 40);
  EXPECT_EQ(CSkinProgress::ProcessMaximum(), 40);
}

TEST_F(SkinProgressTest, ThePercentageIsTheSkinsTextWithItsOneNumber) {
  auto painter = MakePainter();
  painter->SetTextColor(kText);
  painter->SetFont(CreateSkinFont(18));
  painter->SetIniText(L"%d%%");
  ASSERT_TRUE(painter->SubclassWindow(bar_.Get()));
  ::SendMessageW(bar_.Get(), PBM_SETPOS, 50, 0);
  Capture(bar_.Get(), canvas_);
  EXPECT_TRUE(canvas_.AnyPixel(RECT{60, 0, 140, 20}, kText));
  painter->SetIniText(L"%s%n");  // shown as it stands, without reaching the C library
  Capture(bar_.Get(), canvas_);
  EXPECT_TRUE(canvas_.AnyPixel(RECT{60, 0, 140, 20}, kText));
}

TEST_F(SkinPaintersTest, TheParentsBackgroundIsCapturedOncePerPainter) {
  TestWindow button(parent_.Get(), 10, 20, 20, 100, 30, L"BUTTON", WS_CHILD | WS_VISIBLE);
  TestWindow label(parent_.Get(), 11, 20, 60, 120, 24, L"STATIC", WS_CHILD | WS_VISIBLE);
  TestWindow box(parent_.Get(), 13, 20, 140, 160, 30, L"BUTTON", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX);
  TestWindow picture(parent_.Get(), 14, 20, 180, 100, 60, L"STATIC", WS_CHILD | WS_VISIBLE);
  TestWindow bar(parent_.Get(), 15, 20, 250, 200, 20, PROGRESS_CLASSW, WS_CHILD | WS_VISIBLE);
  auto buttonPainter = MakeButtonPainter();
  CSkinText textPainter;
  CSkinCheckBox boxPainter;
  CSkinGallery galleryPainter;
  galleryPainter.SetInterval(60000);
  CSkinProgress progressPainter;
  ASSERT_TRUE(buttonPainter->SubclassWindow(button.Get()));
  ASSERT_TRUE(textPainter.SubclassWindow(label.Get()));
  ASSERT_TRUE(boxPainter.SubclassWindow(box.Get()));
  ASSERT_TRUE(galleryPainter.SubclassWindow(picture.Get()));
  ASSERT_TRUE(progressPainter.SubclassWindow(bar.Get()));
  for (HWND control : {button.Get(), label.Get(), box.Get(), picture.Get(), bar.Get()}) {
    SCOPED_TRACE(::GetDlgCtrlID(control));
    MessageLog::Clear();
    for (int i = 0; i < 100; ++i) {
      ::InvalidateRect(control, nullptr, TRUE);
      ::UpdateWindow(control);
    }
    EXPECT_EQ(MessageLog::Count(parent_.Get(), WM_ERASEBKGND), 1);
  }
  // A button captures again for a new size.
  MessageLog::Clear();
  ::SetWindowPos(button.Get(), nullptr, 0, 0, 120, 30, SWP_NOMOVE | SWP_NOZORDER);
  for (int i = 0; i < 10; ++i) {
    ::InvalidateRect(button.Get(), nullptr, TRUE);
    ::UpdateWindow(button.Get());
  }
  EXPECT_EQ(MessageLog::Count(parent_.Get(), WM_ERASEBKGND), 1);
}

}  // namespace

namespace {

// An installer window whose page holds one control of each painted kind, and a button of
// the outer window that the page skin takes too.
class SkinnedControlsTest : public SkinPaintersTest {
 protected:
  static constexpr int kOuterButton = 300;
  static constexpr int kIds[] = {301, 302, 303, 304, 305};

  void SetUp() override {
    SkinPaintersTest::SetUp();
    ::ShowWindow(parent_.Get(), SW_HIDE);
    installer_test::WriteIni(skin_, L"main.ini", L"[controls]\r\nnum=0\r\n");
    installer_test::WriteIni(skin_, L"empty.ini", L"[controls]\r\nnum=0\r\n");
    const std::wstring keep = L"adjustpos=0\r\nadjustsize=0\r\n";
    installer_test::WriteIni(
        skin_, L"controls.ini",
        L"[controls]\r\nnum=6\r\n"
        L"[ctrl0]\r\ntype=button\r\ntypeext=parent\r\nctrlid=300\r\nimagen=red.bmp\r\n" + keep +
            L"[ctrl1]\r\ntype=text\r\nctrlid=301\r\nimage=blue.bmp\r\nprogress=1\r\nusecfgtext=1\r\ntext=%d%%\r\n" +
            keep + L"[ctrl2]\r\ntype=editor\r\nctrlid=302\r\nusecfgtext=1\r\ntext=licence\r\n" + keep +
            L"[ctrl3]\r\ntype=checkbox\r\nctrlid=303\r\nimageu=red.bmp\r\nimagec=green.bmp\r\n" + keep +
            L"[ctrl4]\r\ntype=gallery\r\nctrlid=304\r\nimage0=red.bmp\r\ntime=60000\r\n"
            L"imagewidth=40\r\nimageheight=20\r\n" + keep +
            L"[ctrl5]\r\ntype=progress\r\nctrlid=305\r\nimagel=gray.bmp\r\nimagem=blue.bmp\r\nimager=gray.bmp\r\n"
            L"fillimagel=red.bmp\r\nfillimagem=green.bmp\r\nfillimager=red.bmp\r\ntext=%d%%\r\n" + keep);
    for (HWND control : Controls()) original_.push_back(Look(control));
  }

  struct WindowLook {
    WNDPROC procedure;
    LONG_PTR style;
    LONG_PTR exStyle;
    bool operator==(const WindowLook& other) const {
      return procedure == other.procedure && style == other.style && exStyle == other.exStyle;
    }
  };
  static WindowLook Look(HWND window) {
    return {installer_test::ProcedureOf(window), ::GetWindowLongPtrW(window, GWL_STYLE),
            ::GetWindowLongPtrW(window, GWL_EXSTYLE)};
  }
  std::vector<HWND> Controls() const {
    return {outerButton_.Get(), text_.Get(), edit_.Get(), box_.Get(), picture_.Get(), bar_.Get()};
  }
  // Whether every control looks as the installer made it.
  ::testing::AssertionResult AllGivenBack() const {
    const std::vector<HWND> controls = Controls();
    for (std::size_t i = 0; i < controls.size(); ++i)
      if (!(Look(controls[i]) == original_[i]))
        return ::testing::AssertionFailure() << "control " << ::GetDlgCtrlID(controls[i]) << " is still skinned";
    return ::testing::AssertionSuccess();
  }
  ::testing::AssertionResult NoneGivenBack() const {
    const std::vector<HWND> controls = Controls();
    for (std::size_t i = 0; i < controls.size(); ++i)
      if (installer_test::ProcedureOf(controls[i]) == original_[i].procedure)
        return ::testing::AssertionFailure() << "control " << ::GetDlgCtrlID(controls[i]) << " is not skinned";
    return ::testing::AssertionSuccess();
  }

  installer_test::InstallerWindows windows_;
  // Inside the skinned window's region (600 x 400 without a dlg entry).
  TestWindow outerButton_{windows_.outer.Get(), kOuterButton, 400, 340, 80, 24, L"BUTTON",
                          WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON};
  TestWindow text_{windows_.page.Get(), 301, 10, 10, 100, 20, L"STATIC", WS_CHILD | WS_VISIBLE | SS_RIGHT};
  TestWindow edit_{windows_.page.Get(), 302, 10, 40, 100, 20, L"EDIT", WS_CHILD | WS_VISIBLE | WS_BORDER};
  TestWindow box_{windows_.page.Get(), 303, 10, 70, 100, 20, L"BUTTON", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX};
  TestWindow picture_{windows_.page.Get(), 304, 10, 100, 60, 30, L"STATIC", WS_CHILD | WS_VISIBLE};
  TestWindow bar_{windows_.page.Get(), 305, 10, 140, 200, 20, PROGRESS_CLASSW, WS_CHILD | WS_VISIBLE};
  std::vector<WindowLook> original_;
};

TEST_F(SkinnedControlsTest, EveryControlIsGivenBackAsTheInstallerMadeIt) {
  auto engine = std::make_shared<CDlgMain>(L"main.ini");
  engine->SkinPage(windows_.page.Get(), L"controls", L"");
  EXPECT_TRUE(NoneGivenBack());
  EXPECT_EQ(::GetWindowLongPtrW(outerButton_.Get(), GWL_STYLE) & BS_TYPEMASK, BS_OWNERDRAW);

  // The next page takes none of them: the outer window's button is the installer's again
  // and draws itself.
  TestWindow next(windows_.outer.Get(), installer_test::InstallerWindows::kPageId, 10, 60, 300, 200,
                  installer_test::RecordingClass());
  engine->SkinPage(next.Get(), L"empty", L"");
  EXPECT_TRUE(AllGivenBack());
  Canvas canvas(80, 24, kPaintWhite);
  ::InvalidateRect(outerButton_.Get(), nullptr, TRUE);
  ::UpdateWindow(outerButton_.Get());
  canvas.CopyFromWindow(outerButton_.Get());
  EXPECT_FALSE(canvas.AnyPixel(RECT{0, 0, 80, 24}, kPaintRed));
  EXPECT_TRUE(canvas.AnyPixel(RECT{0, 0, 80, 24}, ::GetSysColor(COLOR_BTNFACE)));

  // Released, with everything skinned again.
  engine->SkinPage(windows_.page.Get(), L"controls", L"");
  EXPECT_TRUE(NoneGivenBack());
  engine->ReleaseWindows();
  EXPECT_TRUE(AllGivenBack());
}

TEST_F(SkinnedControlsTest, NoGdiObjectIsLeftBehind) {
  HWND page = windows_.page.Get();
  installer_test::WriteSolidBmp(skin_, L"bg.bmp", 60, 40, kPaintBlue);
  installer_test::WriteIni(skin_, L"main.ini",
                           L"[controls]\r\nnum=1\r\n[ctrl0]\r\ntype=dlg\r\nimage=bg.bmp\r\nadjustpos=0\r\n"
                           L"width=600\r\nheight=400\r\n");
  auto engine = std::make_shared<CDlgMain>(L"main.ini");
  Canvas item(80, 24, kPaintWhite);
  auto showAndRelease = [&] {
    engine->SkinPage(page, L"controls", L"");
    engine->ReleaseWindows();
  };
  auto repaint = [&](int i) {
    if (i % 100 == 0)  // a new size for the button's background
      ::SetWindowPos(outerButton_.Get(), nullptr, 0, 0, 80 + (i / 100) % 2, 24, SWP_NOMOVE | SWP_NOZORDER);
    ::SendMessageW(outerButton_.Get(), WM_MOUSEMOVE, 0, MAKELPARAM(i % 2 ? 500 : 5, 5));
    DrawItem(outerButton_.Get(), i % 3 ? 0 : ODS_FOCUS | ODS_SELECTED, item);
    ::SendMessageW(text_.Get(), kSkinTextSetValueMessage, static_cast<WPARAM>(i % 100), 0);
    ::EnableWindow(edit_.Get(), i % 2);
    ::SendMessageW(box_.Get(), BM_SETCHECK, i % 2 ? BST_CHECKED : BST_UNCHECKED, 0);
    ::SendMessageW(picture_.Get(), WM_TIMER, kGalleryTimerId, 0);
    ::SendMessageW(bar_.Get(), PBM_SETPOS, static_cast<WPARAM>(i / 10), 0);
    for (HWND control : Controls()) {
      ::InvalidateRect(control, nullptr, TRUE);
      ::UpdateWindow(control);
    }
  };
  // What the system makes once, it makes before the table is filled.
  for (int i = 0; i < 3; ++i) showAndRelease();
  engine->SkinPage(page, L"controls", L"");
  for (int i = 0; i < 10; ++i) repaint(i);
  engine->ReleaseWindows();

  installer_test::GdiTableFiller filler(500);
  ASSERT_GT(filler.Filled(), 10000u);
  const std::size_t room = installer_test::GdiTableFiller::Room(500);
  // Hidden, the window costs the display nothing while it is taken over and given back.
  ::ShowWindow(windows_.outer.Get(), SW_HIDE);
  for (int i = 0; i < 1000; ++i) showAndRelease();
  ::ShowWindow(windows_.outer.Get(), SW_SHOWNOACTIVATE);
  engine->SkinPage(page, L"controls", L"");
  for (int i = 0; i < 1000; ++i) repaint(i);
  // Drawing still works, and the room left is what it was (give or take what the system
  // keeps for itself: a leak of one object per round would have taken it all).
  DrawItem(outerButton_.Get(), 0, item);
  EXPECT_EQ(item.Pixel(40, 12), kPaintRed);
  Canvas box(100, 20, kPaintWhite);
  ::SendMessageW(box_.Get(), BM_SETCHECK, BST_UNCHECKED, 0);
  Capture(box_.Get(), box);
  EXPECT_EQ(box.Pixel(5, 10), kPaintRed);
  engine->ReleaseWindows();
  EXPECT_GE(installer_test::GdiTableFiller::Room(500) + 16, room);
}

}  // namespace
