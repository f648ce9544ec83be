// The skinned outer window and page on real windows: an outer and a page window whose
// own procedures record what reaches them, skinned by CDlgMain::SkinPage.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "InstallerTestSupport.h"
#include "installer/DlgMain.h"
#include "installer/GdiPlusHeaders.h"
#include "installer/NavigateStepMap.h"
#include "installer/OnChangeRegistry.h"
#include "installer/PluginCallContext.h"
#include "installer/SkinFolder.h"

// Rectangles compare and print in the tests (found by argument lookup, so global).
static bool operator==(const RECT& a, const RECT& b) { return ::EqualRect(&a, &b) != FALSE; }
static std::ostream& operator<<(std::ostream& out, const RECT& r) {
  return out << "(" << r.left << "," << r.top << "," << r.right << "," << r.bottom << ")";
}

namespace {

using namespace ludorax::installer;
using ludorax::WindowDc;
using installer_test::Canvas;
using installer_test::GdiplusSession;
using installer_test::InstallerFunctions;
using installer_test::ProcedureOf;
using installer_test::WindowRegionBox;
using installer_test::MessageLog;
using installer_test::TestWindow;

constexpr COLORREF kSkinnedWhite = RGB(255, 255, 255);
constexpr COLORREF kBackground = RGB(30, 60, 200);
constexpr COLORREF kArrow = RGB(0, 0, 255);
constexpr COLORREF kArrowSelected = RGB(255, 255, 0);
constexpr DWORD kOuterStyle = installer_test::InstallerWindows::kOuterStyle;
constexpr DWORD kOuterExStyle = installer_test::InstallerWindows::kOuterExStyle;
constexpr int kPageId = installer_test::InstallerWindows::kPageId;

RECT Rect(int left, int top, int right, int bottom) { return RECT{left, top, right, bottom}; }

class SkinnedWindowsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { gdiplus_ = new GdiplusSession; }
  static void TearDownTestSuite() { delete gdiplus_; }

  void SetUp() override {
    SkinFolder::Instance().Set(skin_.Path());
    MessageLog::Clear();
    InstallerFunctions::Reset();
    extra_.executeCodeSegment = &InstallerFunctions::Execute;
    PluginCallContext::Instance().Store({installerParent_, 1024, nullptr, nullptr, &extra_});
    OnChangeRegistry::Instance().Clear();
    outerProcedure_ = ProcedureOf(outer_.Get());
    pageProcedure_ = ProcedureOf(page_.Get());
  }
  void TearDown() override {
    OnChangeRegistry::Instance().Clear();
    PluginCallContext::Instance().Store({});
  }

  // Writes the skins and shows the page through a fresh engine.
  void Skin(const std::wstring& mainIni, const std::wstring& pageIni) {
    installer_test::WriteIni(skin_, L"main.ini", mainIni);
    installer_test::WriteIni(skin_, L"page.ini", pageIni);
    engine_ = std::make_shared<CDlgMain>(L"main.ini");
    engine_->SkinPage(page_.Get(), L"page", L"page.ini");
  }

  // A button's click as the button reports it to its parent.
  static void Click(HWND button) {
    ::SendMessageW(::GetParent(button), WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(button), BN_CLICKED),
                   reinterpret_cast<LPARAM>(button));
  }

  static GdiplusSession* gdiplus_;
  TempFolder skin_;
  InstallerExtraParameters extra_{};
  HWND installerParent_ = reinterpret_cast<HWND>(0x4321);
  installer_test::InstallerWindows windows_;
  TestWindow& outer_ = windows_.outer;
  TestWindow& page_ = windows_.page;
  WNDPROC outerProcedure_ = nullptr;
  WNDPROC pageProcedure_ = nullptr;
  std::shared_ptr<CDlgMain> engine_;
};
GdiplusSession* SkinnedWindowsTest::gdiplus_ = nullptr;

const wchar_t kNoControls[] = L"[controls]\r\nnum=0\r\n";

TEST_F(SkinnedWindowsTest, TheOuterWindowLosesItsFrameAndTakesTheSkinsShape) {
  struct Case {
    const wchar_t* name;
    std::wstring mainIni;
    RECT region;
    RECT caption;
    int windowWidth;
  };
  const Case cases[] = {
      {L"no dlg entry", kNoControls, Rect(0, 0, 600, 400), Rect(0, 0, 600, 40), 700},
      {L"dlg entry", L"[controls]\r\nnum=1\r\n[ctrl0]\r\ntype=dlg\r\nposx=30\r\nposy=20\r\nwidth=320\r\nheight=200\r\n"
                     L"nclientheight=30\r\n",
       Rect(0, 0, 320, 200), Rect(0, 0, 320, 30), 320},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(c.name)));
    ::SetWindowLongPtrW(outer_.Get(), GWL_STYLE, kOuterStyle);
    ::SetWindowLongPtrW(outer_.Get(), GWL_EXSTYLE, kOuterExStyle);
    const LONG_PTR style = ::GetWindowLongPtrW(outer_.Get(), GWL_STYLE);  // the system adds clip-siblings
    Skin(c.mainIni, kNoControls);
    ASSERT_EQ(engine_->Window(), outer_.Get());
    EXPECT_EQ(::GetWindowLongPtrW(outer_.Get(), GWL_STYLE), (style & 0x940A0844) | 0x20000);
    EXPECT_EQ(::GetWindowLongPtrW(outer_.Get(), GWL_EXSTYLE), static_cast<LONG_PTR>(WS_EX_CONTROLPARENT));
    EXPECT_EQ(WindowRegionBox(outer_.Get()), c.region);
    EXPECT_EQ(engine_->CaptionRect(), c.caption);
    RECT placed{};
    ::GetWindowRect(outer_.Get(), &placed);
    EXPECT_EQ(placed.right - placed.left, c.windowWidth);
    // Without its frame the client area is the whole window.
    RECT client{};
    ::GetClientRect(outer_.Get(), &client);
    EXPECT_EQ(client.right, placed.right - placed.left);
    engine_.reset();
  }
}

TEST_F(SkinnedWindowsTest, ThePageTakesItsPlaceAndKeepsItsSizeToItself) {
  Skin(kNoControls,
       L"[controls]\r\nnum=1\r\n[ctrl0]\r\ntype=dlg\r\nposx=15\r\nposy=45\r\nwidth=250\r\nheight=120\r\n");
  EXPECT_EQ(engine_->Page().Window(), page_.Get());
  EXPECT_EQ(page_.PlacedRect(), Rect(15, 45, 265, 165));
  MessageLog::Clear();
  ::SetWindowPos(page_.Get(), nullptr, 0, 0, 100, 90, SWP_NOMOVE | SWP_NOZORDER);
  ::SendMessageW(page_.Get(), WM_SIZE, SIZE_RESTORED, MAKELPARAM(100, 90));
  EXPECT_EQ(MessageLog::Count(page_.Get(), WM_SIZE), 0);
}

TEST_F(SkinnedWindowsTest, TheMinimiseButtonMinimisesWithoutTheInstallerSeeingItsCommand) {
  TestWindow button(outer_.Get(), 50, 500, 5, 20, 20, L"BUTTON");
  Skin(L"[controls]\r\nnum=1\r\n[ctrl0]\r\ntype=button\r\ntypeext=min\r\nctrlid=50\r\nadjustpos=0\r\nadjustsize=0\r\n",
       kNoControls);
  Click(button.Get());
  EXPECT_TRUE(::IsIconic(outer_.Get()));
  EXPECT_EQ(MessageLog::Count(outer_.Get(), WM_COMMAND), 0);
  EXPECT_EQ(MessageLog::Last(outer_.Get(), WM_SYSCOMMAND).wParam & 0xFFF0, static_cast<WPARAM>(SC_MINIMIZE));
}

TEST_F(SkinnedWindowsTest, TheCloseButtonSendsThePagesMappedCommandOrCloses) {
  struct Case {
    const wchar_t* name;
    const wchar_t* closeMap;
    int commandId;  // what the installer's procedure receives; 0 for SC_CLOSE
  };
  const Case cases[] = {
      {L"mapped to a control", L"closemapctrl=60\r\n", 60},
      {L"no mapping", L"", 0},
      {L"mapped to itself: the installer gets it once", L"closemapctrl=55\r\n", 55},
  };
  TestWindow close(outer_.Get(), 55, 560, 5, 20, 20, L"BUTTON");
  TestWindow cancel(outer_.Get(), 60, 400, 450, 60, 20, L"BUTTON");
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(c.name)));
    Skin(L"[controls]\r\nnum=1\r\n[ctrl0]\r\ntype=button\r\ntypeext=close\r\nctrlid=55\r\nadjustpos=0\r\nadjustsize=0\r\n",
         std::wstring(L"[controls]\r\nnum=1\r\n[ctrl0]\r\ntype=dlg\r\nadjustpos=0\r\nadjustsize=0\r\n") + c.closeMap);
    MessageLog::Clear();
    Click(close.Get());
    if (c.commandId) {
      ASSERT_EQ(MessageLog::Count(outer_.Get(), WM_COMMAND), 1);
      const auto command = MessageLog::Last(outer_.Get(), WM_COMMAND);
      EXPECT_EQ(LOWORD(command.wParam), c.commandId);
      EXPECT_EQ(command.lParam, reinterpret_cast<LPARAM>(::GetDlgItem(outer_.Get(), c.commandId)));
      EXPECT_EQ(MessageLog::Count(outer_.Get(), WM_SYSCOMMAND), 0);
    } else {
      EXPECT_EQ(MessageLog::Count(outer_.Get(), WM_COMMAND), 0);
      EXPECT_EQ(MessageLog::Last(outer_.Get(), WM_SYSCOMMAND).wParam & 0xFFF0, static_cast<WPARAM>(SC_CLOSE));
    }
    engine_.reset();
  }
}

TEST_F(SkinnedWindowsTest, TheCaptionBandDragsAndAClickBelowItGoesToTheInstaller) {
  Skin(L"[controls]\r\nnum=1\r\n[ctrl0]\r\ntype=dlg\r\nadjustpos=0\r\nwidth=500\r\nheight=300\r\nnclientheight=40\r\n",
       kNoControls);
  ::SendMessageW(outer_.Get(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(0, 39));
  EXPECT_EQ(MessageLog::Count(outer_.Get(), WM_LBUTTONDOWN), 0);
  EXPECT_EQ(MessageLog::Last(outer_.Get(), WM_NCLBUTTONDOWN).wParam, static_cast<WPARAM>(HTCAPTION));

  MessageLog::Clear();
  ::SendMessageW(outer_.Get(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 40));
  EXPECT_EQ(MessageLog::Count(outer_.Get(), WM_NCLBUTTONDOWN), 0);
  EXPECT_EQ(MessageLog::Last(outer_.Get(), WM_LBUTTONDOWN).lParam, MAKELPARAM(5, 40));
}

TEST_F(SkinnedWindowsTest, CommandsRunTheScriptsOnChangeFunctions) {
  TestWindow mainBox(outer_.Get(), 70, 20, 450, 80, 20, L"BUTTON", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX);
  TestWindow pageBox(page_.Get(), 71, 20, 20, 80, 20, L"BUTTON", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX);
  TestWindow plain(outer_.Get(), 72, 120, 450, 80, 20, L"BUTTON");
  Skin(L"[controls]\r\nnum=1\r\n[ctrl0]\r\ntype=checkbox\r\nctrlid=70\r\nadjustpos=0\r\nadjustsize=0\r\n",
       L"[controls]\r\nnum=1\r\n[ctrl0]\r\ntype=checkbox\r\nctrlid=71\r\nadjustpos=0\r\nadjustsize=0\r\n");
  OnChangeRegistry::Instance().Set(mainBox.Get(), 11);
  OnChangeRegistry::Instance().Set(pageBox.Get(), 21);
  OnChangeRegistry::Instance().Set(plain.Get(), 31);
  MessageLog::Clear();

  // A skinned check box's click is the skin's, whatever its function answers.
  InstallerFunctions::Answer() = 1;
  Click(mainBox.Get());
  Click(pageBox.Get());
  ASSERT_EQ(InstallerFunctions::Calls().size(), 2u);
  EXPECT_EQ(InstallerFunctions::Calls()[0].address, 10);
  EXPECT_EQ(InstallerFunctions::Calls()[1].address, 20);
  EXPECT_EQ(InstallerFunctions::Calls()[1].parent, installerParent_);
  EXPECT_EQ(MessageLog::Count(outer_.Get(), WM_COMMAND), 0);
  EXPECT_EQ(MessageLog::Count(page_.Get(), WM_COMMAND), 0);

  // Any other control's command is hidden only when its function ran and succeeded.
  InstallerFunctions::Answer() = 0;
  Click(plain.Get());
  EXPECT_EQ(MessageLog::Count(outer_.Get(), WM_COMMAND), 0);
  InstallerFunctions::Answer() = 1;
  Click(plain.Get());
  EXPECT_EQ(MessageLog::Count(outer_.Get(), WM_COMMAND), 1);
  ASSERT_EQ(InstallerFunctions::Calls().size(), 4u);
  EXPECT_EQ(InstallerFunctions::Calls()[3].address, 30);
}

TEST_F(SkinnedWindowsTest, OwnerDrawingAndControlColoursGoToTheSkinnedControls) {
  constexpr COLORREF kButtonImage = RGB(200, 10, 10);
  installer_test::WriteSolidBmp(skin_, L"button.bmp", 8, 8, kButtonImage);
  TestWindow button(outer_.Get(), 80, 20, 450, 80, 20, L"BUTTON");
  TestWindow editor(page_.Get(), 90, 10, 10, 100, 20, L"EDIT", WS_CHILD | WS_VISIBLE | WS_BORDER);
  TestWindow label(page_.Get(), 91, 10, 40, 100, 20, installer_test::RecordingClass());
  Skin(L"[controls]\r\nnum=1\r\n[ctrl0]\r\ntype=button\r\nctrlid=80\r\nadjustpos=0\r\nadjustsize=0\r\n"
       L"imagen=button.bmp\r\n",
       L"[controls]\r\nnum=1\r\n[ctrl0]\r\ntype=editor\r\nctrlid=90\r\nadjustpos=0\r\nadjustsize=0\r\n");
  MessageLog::Clear();

  // The skinned button draws itself into the item's DC; another item is the installer's.
  Canvas canvas(80, 20, kSkinnedWhite);
  DRAWITEMSTRUCT item{};
  item.CtlType = ODT_BUTTON;
  item.CtlID = 80;
  item.hwndItem = button.Get();
  item.hDC = canvas.Dc();
  item.rcItem = RECT{0, 0, 80, 20};
  EXPECT_EQ(::SendMessageW(outer_.Get(), WM_DRAWITEM, 80, reinterpret_cast<LPARAM>(&item)), 1);
  EXPECT_EQ(canvas.Pixel(40, 10), kButtonImage);
  EXPECT_EQ(MessageLog::Count(outer_.Get(), WM_DRAWITEM), 0);
  item.CtlID = 81;
  ::SendMessageW(outer_.Get(), WM_DRAWITEM, 81, reinterpret_cast<LPARAM>(&item));
  EXPECT_EQ(MessageLog::Count(outer_.Get(), WM_DRAWITEM), 1);

  // The skinned editor answers its own colours; the label keeps the installer's.
  const auto installerBrush = reinterpret_cast<HANDLE>(::GetStockObject(DKGRAY_BRUSH));
  ::SetPropW(page_.Get(), L"ctlcolor", installerBrush);
  WindowDc dc(page_.Get());
  const auto dcParam = reinterpret_cast<WPARAM>(dc.Get());
  EXPECT_EQ(::SendMessageW(page_.Get(), WM_CTLCOLOREDIT, dcParam, reinterpret_cast<LPARAM>(editor.Get())),
            reinterpret_cast<LRESULT>(::GetStockObject(WHITE_BRUSH)));
  EXPECT_EQ(MessageLog::Count(page_.Get(), WM_CTLCOLOREDIT), 0);
  EXPECT_EQ(::SendMessageW(page_.Get(), WM_CTLCOLORSTATIC, dcParam, reinterpret_cast<LPARAM>(label.Get())),
            reinterpret_cast<LRESULT>(installerBrush));
  EXPECT_EQ(MessageLog::Count(page_.Get(), WM_CTLCOLORSTATIC), 1);
  ::RemovePropW(page_.Get(), L"ctlcolor");
}

TEST_F(SkinnedWindowsTest, PagesFollowTheirIniNames) {
  const std::wstring placedPage =
      L"[controls]\r\nnum=2\r\n[ctrl0]\r\ntype=dlg\r\nposx=5\r\nposy=50\r\nwidth=200\r\nheight=100\r\n"
      L"[ctrl1]\r\ntype=button\r\nctrlid=40\r\nshow=0\r\nadjustpos=0\r\nadjustsize=0\r\n";
  TestWindow first(page_.Get(), 40, 0, 0, 10, 10, L"BUTTON");
  Skin(kNoControls, placedPage);
  EXPECT_FALSE(::IsWindowVisible(first.Get()));

  // The next page with the same INI is placed, but neither taken over nor attached.
  TestWindow second(outer_.Get(), kPageId + 1, 0, 0, 300, 200, installer_test::RecordingClass());
  TestWindow secondButton(second.Get(), 40, 0, 0, 10, 10, L"BUTTON");
  engine_->SkinPage(second.Get(), L"other", L"page.ini");
  EXPECT_EQ(second.PlacedRect(), Rect(5, 50, 205, 150));
  EXPECT_EQ(ProcedureOf(second.Get()), pageProcedure_);
  EXPECT_TRUE(::IsWindowVisible(secondButton.Get()));
  EXPECT_EQ(engine_->Page().Window(), page_.Get());

  // An empty INI name means the page name followed by ".ini".
  installer_test::WriteIni(skin_, L"welcome.ini",
                           L"[controls]\r\nnum=1\r\n[ctrl0]\r\ntype=dlg\r\nposx=7\r\nposy=70\r\nwidth=90\r\nheight=80\r\n");
  engine_->SkinPage(second.Get(), L"welcome", L"");
  EXPECT_EQ(engine_->Page().Skin().IniName(), L"welcome.ini");
  EXPECT_EQ(engine_->Page().Window(), second.Get());
  EXPECT_EQ(second.PlacedRect(), Rect(7, 70, 97, 150));
  EXPECT_EQ(ProcedureOf(page_.Get()), pageProcedure_);  // the earlier page is given back
}

TEST_F(SkinnedWindowsTest, EveryProcedureIsPutBack) {
  Skin(kNoControls, kNoControls);
  ASSERT_NE(ProcedureOf(outer_.Get()), outerProcedure_);
  ASSERT_NE(ProcedureOf(page_.Get()), pageProcedure_);
  engine_->ReleaseWindows();
  EXPECT_EQ(ProcedureOf(outer_.Get()), outerProcedure_);
  EXPECT_EQ(ProcedureOf(page_.Get()), pageProcedure_);

  // A changed main skin gives the old outer window back and takes the new one.
  engine_->SkinPage(page_.Get(), L"page", L"page.ini");
  TestWindow otherOuter(nullptr, 0, 0, 0, 400, 300, installer_test::RecordingClass(), kOuterStyle);
  TestWindow otherPage(otherOuter.Get(), kPageId, 0, 0, 100, 100, installer_test::RecordingClass());
  installer_test::WriteIni(skin_, L"repair.ini", kNoControls);
  installer_test::WriteIni(skin_, L"repairpage.ini", kNoControls);
  engine_->SetMainSkinIni(L"repair.ini");
  engine_->PutBackWindow();
  EXPECT_EQ(ProcedureOf(outer_.Get()), outerProcedure_);
  engine_->SkinPage(otherPage.Get(), L"repair", L"repairpage.ini");
  EXPECT_EQ(engine_->Window(), otherOuter.Get());
  EXPECT_EQ(engine_->Page().Window(), otherPage.Get());
  EXPECT_EQ(ProcedureOf(page_.Get()), pageProcedure_);

  // Windows destroyed while skinned: the engine forgets them, and goes later unharmed.
  otherPage.Destroy();
  otherOuter.Destroy();
  EXPECT_EQ(engine_->Window(), nullptr);
  EXPECT_EQ(engine_->Page().Window(), nullptr);
  engine_->SkinPage(page_.Get(), L"page", L"page.ini");
  EXPECT_EQ(engine_->Window(), outer_.Get());
  engine_.reset();
  EXPECT_EQ(ProcedureOf(outer_.Get()), outerProcedure_);
  EXPECT_EQ(ProcedureOf(page_.Get()), pageProcedure_);
}

TEST_F(SkinnedWindowsTest, ThePageShowsTheOuterSkinBeneathIt) {
  installer_test::WriteSolidBmp(skin_, L"bg.bmp", 500, 300, kBackground);
  installer_test::WriteSolidBmp(skin_, L"arrow.bmp", 8, 8, kArrow);
  installer_test::WriteSolidBmp(skin_, L"arrowsel.bmp", 8, 8, kArrowSelected);
  // Empty step texts put the steps 40 px apart from (posx + width / 2 - 40) on.
  Skin(L"[controls]\r\nnum=2\r\n[ctrl0]\r\ntype=dlg\r\nimage=bg.bmp\r\nadjustpos=0\r\nwidth=500\r\nheight=300\r\n"
       L"[ctrl1]\r\ntype=navigate\r\nctrlid=9\r\nposx=100\r\nposy=0\r\nwidth=200\r\nheight=40\r\ntabnum=3\r\n"
       L"tabspacing=40\r\nimagearrow=arrow.bmp\r\nimagearrowsel=arrowsel.bmp\r\n",
       L"[controls]\r\nnum=2\r\n[ctrl0]\r\ntype=dlg\r\nposx=20\r\nposy=100\r\nwidth=200\r\nheight=100\r\n"
       L"[ctrl1]\r\ntype=cmd\r\nctrlid=9\r\nnavigatestep=1\r\n");
  EXPECT_EQ(NavigateStepMap::Instance().Get(9), 1);

  Canvas outerCanvas(500, 300, kSkinnedWhite);
  EXPECT_EQ(::SendMessageW(outer_.Get(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(outerCanvas.Dc()), 0), 1);
  EXPECT_EQ(outerCanvas.Pixel(250, 250), kBackground);
  EXPECT_EQ(outerCanvas.Pixel(180, 20), kArrow);          // between steps 0 and 1
  EXPECT_EQ(outerCanvas.Pixel(220, 20), kArrowSelected);  // after the current step
  EXPECT_EQ(outerCanvas.Pixel(499, 299), kBackground);

  Canvas pageCanvas(200, 100, kSkinnedWhite);
  EXPECT_EQ(::SendMessageW(page_.Get(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(pageCanvas.Dc()), 0), 1);
  EXPECT_EQ(pageCanvas.Pixel(0, 0), kBackground);
  EXPECT_EQ(pageCanvas.Pixel(199, 99), kBackground);
  EXPECT_EQ(MessageLog::Count(page_.Get(), WM_ERASEBKGND), 0);
}

}  // namespace
