// Attaching skin controls to real windows, and what the page-painted controls draw.
#include <gtest/gtest.h>
#include "installer/GdiPlusHeaders.h"

#include <string>

#include "InstallerTestSupport.h"
#include "installer/CtrlDlg.h"
#include "installer/CtrlNavigate.h"
#include "installer/NamedArrayStore.h"
#include "installer/NavigateStepMap.h"
#include "installer/PageSkin.h"
#include "installer/ParentBackground.h"
#include "installer/ResImage.h"
#include "installer/SkinFolder.h"

namespace {

using namespace ludorax::installer;
using installer_test::Canvas;
using installer_test::GdiplusSession;
using installer_test::TestWindow;

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kYellow = RGB(255, 255, 0);

std::wstring Decimal(COLORREF c) { return std::to_wstring(c); }

class SkinAttachTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { gdiplus_ = new GdiplusSession; }
  static void TearDownTestSuite() { delete gdiplus_; }
  void SetUp() override { SkinFolder::Instance().Set(skin_.Path()); }

  void Load(CPageSkin& skin, const std::wstring& ini, const std::wstring& name = L"page.ini") {
    installer_test::WriteIni(skin_, name, ini);
    skin.Clear();
    skin.Load(name);
  }

  static GdiplusSession* gdiplus_;
  TempFolder skin_;
  TempFolder outside_;  // a sibling of the skin folder
};
GdiplusSession* SkinAttachTest::gdiplus_ = nullptr;

TEST_F(SkinAttachTest, RepositionFollowsTheAdjustFlags) {
  struct Case {
    const wchar_t* name;
    const wchar_t* flags;
    RECT expected;
  };
  const Case cases[] = {
      {L"move and size", L"adjustpos=1\r\nadjustsize=1", {20, 30, 120, 70}},
      {L"move only keeps the size", L"adjustpos=1\r\nadjustsize=0", {20, 30, 70, 90}},
      {L"size only keeps the place", L"adjustpos=0\r\nadjustsize=1", {5, 6, 105, 46}},
      {L"neither", L"adjustpos=0\r\nadjustsize=0", {5, 6, 55, 66}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(c.name)));
    TestWindow page(nullptr, 0, 100, 100, 400, 300);
    TestWindow child(page.Get(), 10, 5, 6, 50, 60);
    CPageSkin skin;
    Load(skin, std::wstring(L"[controls]\r\nnum=1\r\n[ctrl0]\r\ntype=button\r\nctrlid=10\r\n"
                            L"posx=20\r\nposy=30\r\nwidth=100\r\nheight=40\r\n") +
                   c.flags + L"\r\n");
    skin.AttachAll(page.Get());
    EXPECT_TRUE(skin.Attached());
    const RECT placed = child.PlacedRect();
    EXPECT_EQ(placed.left, c.expected.left);
    EXPECT_EQ(placed.top, c.expected.top);
    EXPECT_EQ(placed.right, c.expected.right);
    EXPECT_EQ(placed.bottom, c.expected.bottom);
    skin.Clear();
    EXPECT_FALSE(skin.Attached());
  }
}

TEST_F(SkinAttachTest, ControlWindowsAreFoundTheWayTypeextSays) {
  TestWindow outer(nullptr, 0, 0, 0, 500, 400);
  TestWindow page(outer.Get(), 1, 10, 10, 300, 200);
  TestWindow pageChild(page.Get(), 10, 0, 0, 20, 20);
  TestWindow outerChild(outer.Get(), 20, 0, 0, 20, 20);
  NamedArrayStore::Instance().Init(kIdMapArrayName);
  NamedArrayStore::Instance().Set(kIdMapArrayName, L"77",
                                  std::to_wstring(reinterpret_cast<INT_PTR>(outerChild.Get())));
  NamedArrayStore::Instance().Set(kIdMapArrayName, L"78", L"12345");  // not a window

  struct Case {
    const wchar_t* name;
    const wchar_t* keys;
    HWND expected;
  };
  const Case cases[] = {
      {L"self", L"typeext=self\r\nctrlid=10", pageChild.Get()},
      {L"other", L"ctrlid=10", pageChild.Get()},
      {L"min", L"typeext=min\r\nctrlid=10", pageChild.Get()},
      {L"parent", L"typeext=parent\r\nctrlid=20", outerChild.Get()},
      {L"parentwnd", L"typeext=parentwnd", outer.Get()},
      {L"selfwnd", L"typeext=selfwnd", page.Get()},
      {L"idmapwnd", L"typeext=idmapwnd\r\nctrlid=77", outerChild.Get()},
      {L"idmapwnd, handle of no window", L"typeext=idmapwnd\r\nctrlid=78", nullptr},
      {L"idmapwnd, missing key", L"typeext=idmapwnd\r\nctrlid=79", nullptr},
      {L"absent id", L"ctrlid=99", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(c.name)));
    CPageSkin skin;
    // Sizes stay as they are, so one window can serve every row.
    Load(skin, std::wstring(L"[controls]\r\nnum=1\r\n[ctrl0]\r\ntype=text\r\nadjustpos=0\r\nadjustsize=0\r\n") +
                   c.keys + L"\r\n");
    CCtrlBase& control = *skin.Controls().at(0);
    EXPECT_EQ(control.Attach(page.Get()), c.expected != nullptr);
    EXPECT_EQ(control.Window(), c.expected);
  }
  NamedArrayStore::Instance().Release(kIdMapArrayName);
}

TEST_F(SkinAttachTest, IdMappedControlsMatchByWindowOthersById) {
  TestWindow page(nullptr, 0, 0, 0, 300, 200);
  TestWindow mapped(page.Get(), 30, 0, 0, 20, 20);
  NamedArrayStore::Instance().Set(kIdMapArrayName, L"5", std::to_wstring(reinterpret_cast<INT_PTR>(mapped.Get())));
  CPageSkin skin;
  Load(skin,
       L"[controls]\r\nnum=2\r\n[ctrl0]\r\ntype=button\r\ntypeext=idmapwnd\r\nctrlid=5\r\nadjustpos=0\r\nadjustsize=0\r\n"
       L"[ctrl1]\r\ntype=button\r\nctrlid=6\r\n");
  skin.AttachAll(page.Get());
  EXPECT_TRUE(skin.IsOwnerDrawnControl(30, mapped.Get()));
  EXPECT_FALSE(skin.IsOwnerDrawnControl(5, nullptr));
  EXPECT_TRUE(skin.IsOwnerDrawnControl(6, nullptr));
  NamedArrayStore::Instance().Release(kIdMapArrayName);
}

TEST_F(SkinAttachTest, AttachShowsHidesAndReportsMissingWindows) {
  TestWindow page(nullptr, 0, 0, 0, 300, 200);
  TestWindow shown(page.Get(), 10, 0, 0, 20, 20);
  TestWindow hidden(page.Get(), 11, 0, 0, 20, 20);
  ::ShowWindow(shown.Get(), SW_HIDE);
  CPageSkin skin;
  Load(skin,
       L"[controls]\r\nnum=6\r\n[ctrl0]\r\ntype=button\r\nctrlid=10\r\n[ctrl1]\r\ntype=button\r\nctrlid=11\r\nshow=0\r\n"
       L"[ctrl2]\r\ntype=button\r\nctrlid=90\r\n[ctrl3]\r\ntype=cmd\r\nctrlid=91\r\n"
       L"[ctrl4]\r\ntype=line\r\nctrlid=92\r\n[ctrl5]\r\ntype=navigate\r\nctrlid=93\r\n");
  const auto& controls = skin.Controls();
  EXPECT_TRUE(controls[0]->Attach(page.Get()));
  EXPECT_TRUE(::GetWindowLongW(shown.Get(), GWL_STYLE) & WS_VISIBLE);
  EXPECT_TRUE(controls[1]->Attach(page.Get()));
  EXPECT_FALSE(::GetWindowLongW(hidden.Get(), GWL_STYLE) & WS_VISIBLE);
  // No window of the id: a painted control fails, the others still take part.
  EXPECT_FALSE(controls[2]->Attach(page.Get()));
  EXPECT_TRUE(controls[3]->Attach(page.Get()));
  EXPECT_TRUE(controls[4]->Attach(page.Get()));
  EXPECT_TRUE(controls[5]->Attach(page.Get()));
}

TEST_F(SkinAttachTest, CmdSetsTextEnabledStateAndTheStep) {
  TestWindow page(nullptr, 0, 0, 0, 300, 200);
  TestWindow target(page.Get(), 10, 0, 0, 20, 20, L"BUTTON");
  CPageSkin skin;
  Load(skin,
       L"[controls]\r\nnum=1\r\n[ctrl0]\r\ntype=cmd\r\nctrlid=10\r\nusecfgtext=1\r\ntext=下一步 %s %n\r\n"
       L"disable=1\r\nnavigatestep=3\r\n");
  skin.AttachAll(page.Get());
  wchar_t text[64] = {};
  ::GetWindowTextW(target.Get(), text, 64);
  EXPECT_STREQ(text, L"下一步 %s %n");  // a skin text is shown as it is, never formatted
  EXPECT_FALSE(::IsWindowEnabled(target.Get()));
  EXPECT_EQ(NavigateStepMap::Instance().Get(10), 3);
}

TEST_F(SkinAttachTest, PageStepSelectsTheStepBarOfTheMainSkin) {
  installer_test::WriteSolidBmp(skin_, L"arrow.bmp", 6, 6, kBlue);
  installer_test::WriteSolidBmp(skin_, L"arrowsel.bmp", 6, 6, kYellow);
  TestWindow outer(nullptr, 0, 0, 0, 600, 100);
  TestWindow page(outer.Get(), 1, 0, 0, 300, 50);
  CPageSkin main;
  CPageSkin pageSkin;
  Load(main,
       L"[controls]\r\nnum=1\r\n[ctrl0]\r\ntype=navigate\r\nctrlid=50\r\nposx=0\r\nposy=0\r\nwidth=600\r\nheight=60\r\n"
       L"tabnum=4\r\ntab0=WWWW\r\ntab1=WWWW\r\ntab2=WWWW\r\ntab3=WWWW\r\ntabspacing=40\r\n"
       L"textcolor=" + Decimal(kGreen) + L"\r\ntextselcolor=" + Decimal(kRed) + L"\r\ntextselsize=24\r\n"
       L"imagearrow=arrow.bmp\r\nimagearrowsel=arrowsel.bmp\r\n",
       L"main.ini");
  Load(pageSkin, L"[controls]\r\nnum=1\r\n[ctrl0]\r\ntype=cmd\r\nctrlid=50\r\nnavigatestep=2\r\n", L"step.ini");

  NavigateStepMap::Instance().Set(50, 3);
  main.AttachAll(outer.Get());  // resets the bar to its first step
  EXPECT_EQ(NavigateStepMap::Instance().Get(50), 0);
  pageSkin.AttachAll(page.Get());
  EXPECT_EQ(NavigateStepMap::Instance().Get(50), 2);

  Canvas canvas(600, 60, kWhite);
  {
    Gdiplus::Graphics graphics(canvas.Dc());
    main.PaintParentPainted(graphics);
  }
  const auto& bar = static_cast<const CCtrlNavigate&>(*main.ParentPainted().at(0));
  EXPECT_TRUE(canvas.AnyPixel(bar.StepRect(2), kRed));
  EXPECT_FALSE(canvas.AnyPixel(bar.StepRect(2), kGreen));
  for (int step : {0, 1, 3}) {
    SCOPED_TRACE(step);
    EXPECT_TRUE(canvas.AnyPixel(bar.StepRect(step), kGreen));
    EXPECT_FALSE(canvas.AnyPixel(bar.StepRect(step), kRed));
  }
  auto arrowBetween = [&](int step) {
    return canvas.Pixel((bar.StepRect(step - 1).right + bar.StepRect(step).left) / 2,
                        (bar.StepRect(step).top + bar.StepRect(step).bottom) / 2);
  };
  EXPECT_EQ(arrowBetween(1), kBlue);
  EXPECT_EQ(arrowBetween(2), kBlue);
  EXPECT_EQ(arrowBetween(3), kYellow);  // the arrow after the current step
}

TEST_F(SkinAttachTest, LinesAndFramesArePaintedWhereTheSkinSays) {
  CPageSkin skin;
  Load(skin,
       L"[controls]\r\nnum=2\r\n[ctrl0]\r\ntype=line\r\nposx=10\r\nposy=20\r\nwidth=50\r\nheight=1\r\nlinecolor=" +
           Decimal(kRed) +
           L"\r\n[ctrl1]\r\ntype=rect\r\nposx=5\r\nposy=30\r\nwidth=20\r\nheight=10\r\nlinecolor=" + Decimal(kBlue) +
           L"\r\n");
  Canvas canvas(100, 60, kWhite);
  {
    Gdiplus::Graphics graphics(canvas.Dc());
    skin.PaintParentPainted(graphics);
  }
  EXPECT_EQ(canvas.Pixel(30, 20), kRed);
  EXPECT_EQ(canvas.Pixel(30, 22), kWhite);
  EXPECT_EQ(canvas.Pixel(5, 30), kBlue);
  EXPECT_EQ(canvas.Pixel(24, 39), kBlue);
  EXPECT_EQ(canvas.Pixel(15, 35), kWhite);  // a frame, not a fill
}

TEST_F(SkinAttachTest, TheDlgEntryPlacesAndPaintsItsWindow) {
  installer_test::WriteSolidBmp(skin_, L"bg.bmp", 40, 20, kGreen);
  TestWindow outer(nullptr, 0, 0, 0, 100, 100);
  ::SetWindowTextW(outer.Get(), L"ignored");
  CPageSkin skin;
  Load(skin, L"[controls]\r\nnum=1\r\n[ctrl0]\r\ntype=dlg\r\nimage=bg.bmp\r\nwidth=320\r\nheight=200\r\ncenter=1\r\n"
             L"usecfgtext=1\r\ntext=Setup %d\r\ntextsize=20\r\ntextcolor=" + Decimal(kRed) +
             L"\r\ntitleleft=0\r\ntitletop=20\r\ntitlewidth=200\r\ntitleheight=40\r\n");
  skin.AttachAll(outer.Get());
  RECT desktop{};
  RECT placed{};
  ::GetWindowRect(::GetDesktopWindow(), &desktop);
  ::GetWindowRect(outer.Get(), &placed);
  EXPECT_EQ(placed.right - placed.left, 320);
  EXPECT_EQ(placed.bottom - placed.top, 200);
  EXPECT_EQ(placed.left, desktop.left + (desktop.right - desktop.left - 320) / 2);
  EXPECT_EQ(placed.top, desktop.top + (desktop.bottom - desktop.top - 200) / 2);

  Canvas canvas(320, 80, kWhite);
  {
    Gdiplus::Graphics graphics(canvas.Dc());
    skin.Dlg()->Paint(graphics);
  }
  EXPECT_EQ(canvas.Pixel(2, 2), kGreen);
  EXPECT_EQ(canvas.Pixel(60, 2), kWhite);
  EXPECT_TRUE(canvas.AnyPixel(RECT{0, 20, 200, 60}, kRed));
  EXPECT_FALSE(canvas.AnyPixel(RECT{0, 60, 320, 80}, kRed));
}

TEST_F(SkinAttachTest, ImagesLoadOnlyFromInsideTheSkinFolder) {
  installer_test::WriteSolidBmp(skin_, L"inside.bmp", 4, 4, kRed);
  installer_test::WriteSolidBmp(outside_, L"outside.bmp", 4, 4, kRed);
  EXPECT_TRUE(CResImage(L"inside.bmp").Loaded());
  EXPECT_FALSE(CResImage(L"..\\" + installer_test::FolderName(outside_) + L"\\outside.bmp").Loaded());
  EXPECT_FALSE(CResImage(L"missing.bmp").Loaded());
  EXPECT_FALSE(CResImage(L"").Loaded());
}

LRESULT CALLBACK TwoColourParent(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_ERASEBKGND) {
    HDC dc = reinterpret_cast<HDC>(wParam);
    RECT all{0, 0, 400, 300};
    HBRUSH white = static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
    ::FillRect(dc, &all, white);
    HBRUSH red = ::CreateSolidBrush(kRed);
    RECT underChild{30, 40, 60, 70};
    ::FillRect(dc, &underChild, red);
    ::DeleteObject(red);
    return 1;
  }
  return ::DefWindowProcW(hwnd, message, wParam, lParam);
}

TEST_F(SkinAttachTest, ChildBackgroundIsWhatTheParentPaintsBeneathIt) {
  TestWindow parent(nullptr, 0, 0, 0, 400, 300,
                    installer_test::RegisterTestClass(L"LudoraxTwoColourParent", &TwoColourParent));
  TestWindow child(parent.Get(), 5, 30, 40, 30, 30);
  Canvas canvas(30, 30, kBlue);
  EXPECT_TRUE(PaintParentBackground(child.Get(), canvas.Dc()));
  EXPECT_EQ(canvas.Pixel(0, 0), kRed);
  EXPECT_EQ(canvas.Pixel(29, 29), kRed);
  POINT origin{-1, -1};
  ::GetWindowOrgEx(canvas.Dc(), &origin);
  EXPECT_EQ(origin.x, 0);
  EXPECT_EQ(origin.y, 0);

  EXPECT_FALSE(PaintParentBackground(parent.Get(), canvas.Dc()));  // a pop-up has no parent
  EXPECT_FALSE(PaintParentBackground(child.Get(), nullptr));
  EXPECT_FALSE(PaintParentBackground(nullptr, canvas.Dc()));
}

}  // namespace
