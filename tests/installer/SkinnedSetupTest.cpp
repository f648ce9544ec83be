// A real installer, built from SkinnedSetup.nsi, shows its pages skinned by the plug-in;
// the test looks at them from outside, the way a person sees them, and clicks on them.
#include <gtest/gtest.h>
#include <windows.h>

#include <initializer_list>
#include <string>

#include "InstallerTestSupport.h"
#include "WindowPixels.h"
#include "installer/InstallerConstants.h"
#include "shared/Holders.h"

namespace {

using installer_test::Canvas;
using installer_test::TestProcess;
using installer_test::WaitUntil;

constexpr COLORREF kSetupSkinBackground = RGB(30, 60, 200);
constexpr COLORREF kSetupSkinArrow = RGB(0, 0, 255);
constexpr COLORREF kSetupSkinArrowSelected = RGB(255, 255, 0);
constexpr COLORREF kLabelBackground = RGB(0, 255, 0);  // the script's SetCtlColors
constexpr int kWidth = 600;
constexpr int kHeight = 400;
constexpr int kLeft = 400;  // where the main skin puts the window, away from other tests' windows
constexpr int kTop = 340;
constexpr DWORD kWaitMs = 20000;

// The install page's skinned controls and what they show, in the window's coordinates
// (the page sits at 20, 60).
constexpr COLORREF kBarEnd = RGB(90, 90, 90);
constexpr COLORREF kBar = RGB(0, 0, 120);
constexpr COLORREF kFill = RGB(0, 200, 0);
constexpr COLORREF kPercent = RGB(255, 0, 255);
constexpr RECT kProgress{30, 70, 430, 100};  // ends of 10 px, a middle of 380 px
constexpr int kProgressRow = 72;             // above the percentage text, below the frame
constexpr COLORREF kButton = RGB(200, 120, 0);
constexpr POINT kButtonPoint{442, 72};
constexpr COLORREF kUnchecked = RGB(120, 0, 0);
constexpr COLORREF kChecked = RGB(0, 120, 120);
constexpr POINT kCheckPoint{38, 120};
constexpr COLORREF kGallery[] = {RGB(250, 250, 0), RGB(0, 250, 250), RGB(250, 0, 0)};
constexpr POINT kGalleryPoint{310, 160};

// The step bar's arrows, with empty step texts 60 px apart from x 240 on: between steps
// 0 and 1 at x 270, between 1 and 2 at x 330.
constexpr POINT kFirstArrow{270, 20};
constexpr POINT kSecondArrow{330, 20};

class SkinnedSetupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    installer_test::WriteSolidBmp(skin_, L"bg.bmp", kWidth, kHeight, kSetupSkinBackground);
    installer_test::WriteSolidBmp(skin_, L"arrow.bmp", 12, 12, kSetupSkinArrow);
    installer_test::WriteSolidBmp(skin_, L"arrowsel.bmp", 12, 12, kSetupSkinArrowSelected);
    installer_test::WriteIni(
        skin_, L"main.ini",
        L"[controls]\r\nnum=2\r\n"
        L"[ctrl0]\r\ntype=dlg\r\nimage=bg.bmp\r\nposx=" + std::to_wstring(kLeft) + L"\r\nposy=" +
            std::to_wstring(kTop) + L"\r\nwidth=600\r\nheight=400\r\nnclientheight=40\r\ntitleleft=400\r\n"
            L"[ctrl1]\r\ntype=navigate\r\nctrlid=9\r\nposx=200\r\nposy=0\r\nwidth=200\r\nheight=40\r\ntabnum=3\r\n"
            L"tabspacing=60\r\nimagearrow=arrow.bmp\r\nimagearrowsel=arrowsel.bmp\r\n");
    const std::wstring pagePlace = L"[ctrl0]\r\ntype=dlg\r\nposx=20\r\nposy=60\r\nwidth=560\r\nheight=150\r\n";
    installer_test::WriteIni(skin_, L"welcome.ini",
                             L"[controls]\r\nnum=2\r\n" + pagePlace + L"[ctrl1]\r\ntype=cmd\r\nctrlid=9\r\nnavigatestep=0\r\n");
    installer_test::WriteIni(skin_, L"options.ini",
                             L"[controls]\r\nnum=3\r\n" + pagePlace +
                                 L"[ctrl1]\r\ntype=cmd\r\nctrlid=9\r\nnavigatestep=1\r\n"
                                 L"[ctrl2]\r\ntype=checkbox\r\ntypeext=idmapwnd\r\nctrlid=1\r\nadjustpos=0\r\nadjustsize=0\r\n");
    WriteInstallSkin(pagePlace);
  }

  // The install page: its progress bar, the button, check box and picture the script
  // added, and the installer's icon, status text and details hidden. The icon sits at
  // the page's top-left, under the bar's left end: shown, it paints over the bar
  // whenever it paints after it (neither clips the other).
  void WriteInstallSkin(const std::wstring& pagePlace) {
    installer_test::WriteSolidBmp(skin_, L"barend.bmp", 10, 8, kBarEnd);
    installer_test::WriteSolidBmp(skin_, L"bar.bmp", 8, 8, kBar);
    installer_test::WriteSolidBmp(skin_, L"fill.bmp", 8, 8, kFill);
    installer_test::WriteSolidBmp(skin_, L"button.bmp", 8, 8, kButton);
    installer_test::WriteSolidBmp(skin_, L"unchecked.bmp", 16, 16, kUnchecked);
    installer_test::WriteSolidBmp(skin_, L"checked.bmp", 16, 16, kChecked);
    for (int i = 0; i < 3; ++i)
      installer_test::WriteSolidBmp(skin_, L"gallery" + std::to_wstring(i) + L".bmp", 10, 6, kGallery[i]);
    const std::wstring hidden = L"show=0\r\nadjustpos=0\r\nadjustsize=0\r\n";
    installer_test::WriteIni(
        skin_, L"install.ini",
        L"[controls]\r\nnum=10\r\n" + pagePlace + L"[ctrl1]\r\ntype=cmd\r\nctrlid=9\r\nnavigatestep=2\r\n" +
            L"[ctrl2]\r\ntype=progress\r\nctrlid=1004\r\nposx=10\r\nposy=10\r\nwidth=400\r\nheight=30\r\n"
            L"imagel=barend.bmp\r\nimagem=bar.bmp\r\nimager=barend.bmp\r\nfillimagel=barend.bmp\r\n"
            L"fillimagem=fill.bmp\r\nfillimager=barend.bmp\r\ntext=%d%%\r\ntextsize=18\r\ntextcolor=" +
            std::to_wstring(kPercent) + L"\r\n" +
            L"[ctrl3]\r\ntype=button\r\nctrlid=2001\r\nposx=420\r\nposy=10\r\nwidth=80\r\nheight=24\r\n"
            L"imagen=button.bmp\r\n" +
            L"[ctrl4]\r\ntype=checkbox\r\nctrlid=2002\r\nposx=10\r\nposy=50\r\nwidth=150\r\nheight=20\r\n"
            L"imageu=unchecked.bmp\r\nimagec=checked.bmp\r\n" +
            L"[ctrl5]\r\ntype=gallery\r\nctrlid=2003\r\nposx=200\r\nposy=50\r\nwidth=100\r\nheight=60\r\n"
            L"image0=gallery0.bmp\r\nimage1=gallery1.bmp\r\nimage2=gallery2.bmp\r\ntime=500\r\n"
            L"imagewidth=100\r\nimageheight=60\r\n" +
            L"[ctrl6]\r\ntype=cmd\r\nctrlid=1006\r\n" + hidden + L"[ctrl7]\r\ntype=cmd\r\nctrlid=1016\r\n" + hidden +
            L"[ctrl8]\r\ntype=cmd\r\nctrlid=1027\r\n" + hidden + L"[ctrl9]\r\ntype=cmd\r\nctrlid=1031\r\n" + hidden);
  }

  bool Said(const std::wstring& line) const {
    return installer_test::ReadUtf16File(out_).find(line + L"\r\n") != std::wstring::npos;
  }
  void Capture(HWND window) { installer_test::CaptureWindow(canvas_, window); }
  ::testing::AssertionResult Shows(HWND window, std::initializer_list<installer_test::ExpectedPixel> expected) {
    return installer_test::WindowShows(canvas_, window, expected, kWaitMs);
  }

  // Where the progress bar's fill ends in the last capture: the first column after the
  // left end (and the edge column of the scaled fill) that does not show it.
  int FillEnd() const {
    int x = kProgress.left + 12;
    while (x < kProgress.right - 10 && canvas_.Pixel(x, kProgressRow) == kFill) ++x;
    return x;
  }

  // The first column of the bar's row, in the last capture, that shows neither the
  // skin's bar pictures nor the bar's own frame (which the edge column of a stretched
  // picture may leave showing); -1 when the whole row is the skin's.
  int BarRowMismatch() const {
    for (int x = kProgress.left; x < kProgress.right; ++x) {
      const COLORREF seen = canvas_.Pixel(x, kProgressRow);
      if (seen != kBarEnd && seen != kBar && seen != kFill && seen != ludorax::installer::kProgressFrameFill) return x;
    }
    return -1;
  }

  // Lets the installer take its next install step, and waits until it notes it.
  bool Step(int step) {
    ::SetEvent(stepEvent_.Get());
    return WaitUntil([&] { return Said(L"step " + std::to_wstring(step)); }, kWaitMs);
  }

  // What the install page's gallery shows in the last capture, or 0 when it shows none
  // of its pictures.
  COLORREF GalleryPicture() const {
    const COLORREF seen = canvas_.Pixel(kGalleryPoint.x, kGalleryPoint.y);
    for (COLORREF picture : kGallery)
      if (seen == picture) return seen;
    return 0;
  }

  TempFolder skin_;
  TempFolder scratch_;
  std::wstring out_ = scratch_.File(L"out.txt");
  // The installer's steps each wait for this auto-reset event, so each set lets one go.
  std::wstring stepEventName_ = L"LudoraxSkinnedSetupStep" + std::to_wstring(::GetCurrentProcessId());
  ludorax::UniqueHandle stepEvent_{::CreateEventW(nullptr, FALSE, FALSE, stepEventName_.c_str())};
  Canvas canvas_{kWidth, kHeight, RGB(0, 0, 0)};
};

HWND FindChild(HWND parent, const wchar_t* className, const wchar_t* text) {
  return installer_test::FindWindowOf(parent, 0, className, text);
}

// A rectangle of a child window in the installer window's coordinates.
RECT PlacedIn(HWND window, HWND child) {
  RECT r{};
  ::GetWindowRect(child, &r);
  ::MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

TEST_F(SkinnedSetupTest, ThePagesAreSkinnedAndTheirControlsRunTheScript) {
  ASSERT_TRUE(stepEvent_);
  TestProcess setup(LUDORAX_SKINNED_SETUP,
                    L"/SKIN=" + skin_.Path() + L" /OUT=" + out_ + L" /STEP=" + stepEventName_);
  ASSERT_TRUE(setup.Started());
  ASSERT_TRUE(WaitUntil([&] { return Said(L"welcome shown"); }, kWaitMs));
  HWND window = nullptr;
  ASSERT_TRUE(WaitUntil([&] { return (window = setup.FindWindowOfClass(L"#32770")) != nullptr; }, kWaitMs));
  // Above the windows other tests may show meanwhile.
  ::SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);

  // Welcome: the skin's window without caption, the page in its place showing the skin,
  // the first step current, and the script's own colours kept on an unskinned label.
  RECT placed{};
  ::GetWindowRect(window, &placed);
  EXPECT_EQ(placed.left, kLeft);
  EXPECT_EQ(placed.top, kTop);
  HWND page = FindChild(window, L"#32770", nullptr);
  ASSERT_NE(page, nullptr);
  const RECT pageRect = PlacedIn(window, page);
  EXPECT_EQ(pageRect.left, 20);
  EXPECT_EQ(pageRect.top, 60);
  EXPECT_EQ(pageRect.right, 580);
  EXPECT_EQ(pageRect.bottom, 210);
  HWND label = FindChild(page, L"Static", L"Welcome");
  ASSERT_NE(label, nullptr);
  const RECT labelRect = PlacedIn(window, label);
  EXPECT_TRUE(Shows(window, {{kFirstArrow, kSetupSkinArrowSelected},
                             {kSecondArrow, kSetupSkinArrow},
                             {{5, 5}, kSetupSkinBackground},  // where a caption would be
                             {{590, 30}, kSetupSkinBackground},
                             {{560, 200}, kSetupSkinBackground},  // the page shows the skin beneath it
                             {{labelRect.right - 3, labelRect.bottom - 3}, kLabelBackground}}));

  // Options: the second step, and the skinned check box runs the script's function.
  ::PostMessageW(window, WM_COMMAND, IDOK, 0);
  ASSERT_TRUE(WaitUntil([&] { return Said(L"options shown"); }, kWaitMs));
  EXPECT_TRUE(Shows(window, {{kFirstArrow, kSetupSkinArrow}, {kSecondArrow, kSetupSkinArrowSelected}}));
  page = FindChild(window, L"#32770", nullptr);
  HWND check = FindChild(page, L"Button", L"Check me");
  ASSERT_NE(check, nullptr);
  ::PostMessageW(check, BM_CLICK, 0, 0);
  EXPECT_TRUE(WaitUntil([&] { return Said(L"check changed: 1"); }, kWaitMs));

  // Installing: the last step, no arrow after it; the skinned controls the script added,
  // before the first install step.
  ::PostMessageW(window, WM_COMMAND, IDOK, 0);
  ASSERT_TRUE(WaitUntil([&] { return Said(L"install shown"); }, kWaitMs));
  EXPECT_TRUE(Shows(window, {{kFirstArrow, kSetupSkinArrow},
                             {kSecondArrow, kSetupSkinArrow},
                             {{kProgress.left + 2, kProgressRow}, kBarEnd},
                             {{kProgress.right - 2, kProgressRow}, kBarEnd},
                             {{22, 62}, kSetupSkinBackground},  // the page's corner, beside the bar
                             {kButtonPoint, kButton},
                             {kCheckPoint, kUnchecked}}));
  ASSERT_TRUE(WaitUntil([&] { return Capture(window), GalleryPicture() != 0 && canvas_.AnyPixel(kProgress, kPercent); },
                        kWaitMs));
  EXPECT_EQ(BarRowMismatch(), -1) << "showing " << std::hex << canvas_.Pixel(BarRowMismatch(), kProgressRow);
  page = FindChild(window, L"#32770", nullptr);
  HWND launch = FindChild(page, L"Button", L"Launch");
  ASSERT_NE(launch, nullptr);

  // After each step the fill has grown, and the gallery has meanwhile moved on to
  // another picture; the percentage stays in view.
  int fillEnd = FillEnd();
  COLORREF picture = GalleryPicture();
  for (int step = 1; step <= 3; ++step) {
    ASSERT_TRUE(Step(step));
    EXPECT_TRUE(WaitUntil(
        [&] {
          Capture(window);
          return FillEnd() > fillEnd && BarRowMismatch() == -1 && GalleryPicture() != 0 &&
                 GalleryPicture() != picture && canvas_.AnyPixel(kProgress, kPercent);
        },
        kWaitMs))
        << "step " << step << ": the fill ends at " << FillEnd() << " (before: " << fillEnd << ") showing " << std::hex
        << canvas_.Pixel(FillEnd(), kProgressRow) << ", the bar's row shows "
        << canvas_.Pixel(BarRowMismatch(), kProgressRow) << " at " << std::dec << BarRowMismatch()
        << ", the gallery shows " << std::hex << GalleryPicture() << " (before: " << picture << ")";
    fillEnd = FillEnd();
    picture = GalleryPicture();

    if (step == 1) {
      // A click flips the check box's image and runs the script's function.
      ::PostMessageW(launch, BM_CLICK, 0, 0);
      EXPECT_TRUE(WaitUntil([&] { return Said(L"launch changed: 1"); }, kWaitMs));
      EXPECT_TRUE(Shows(window, {{kCheckPoint, kChecked}}));
    }
  }
  // The last step ends the install, and the installer closes by itself.
  ASSERT_TRUE(Step(4));

  DWORD exitCode = 1;
  EXPECT_TRUE(setup.WaitForExit(kWaitMs, &exitCode));
  EXPECT_EQ(exitCode, 0u);
  EXPECT_EQ(installer_test::ReadUtf16File(out_),
            L"welcome shown\r\noptions shown\r\ncheck changed: 1\r\ninstall shown\r\nstep 1\r\n"
            L"launch changed: 1\r\nstep 2\r\nstep 3\r\nstep 4\r\ninstalled\r\nreleased\r\n");
}

}  // namespace
