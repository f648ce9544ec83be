// A real installer, built from SkinnedSetup.nsi, shows its pages skinned by the plug-in;
// the test looks at them from outside, the way a person sees them, and clicks on them.
#include <gtest/gtest.h>
#include <windows.h>

#include <initializer_list>
#include <sstream>
#include <string>

#include "InstallerTestSupport.h"

namespace {

using installer_test::Canvas;
using installer_test::TestProcess;
using installer_test::WaitUntil;

constexpr COLORREF kBackground = RGB(30, 60, 200);
constexpr COLORREF kArrow = RGB(0, 0, 255);
constexpr COLORREF kArrowSelected = RGB(255, 255, 0);
constexpr COLORREF kLabelBackground = RGB(0, 255, 0);  // the script's SetCtlColors
constexpr int kWidth = 600;
constexpr int kHeight = 400;
constexpr int kLeft = 400;  // where the main skin puts the window, away from other tests' windows
constexpr int kTop = 340;
constexpr DWORD kWaitMs = 20000;

// The step bar's arrows, with empty step texts 60 px apart from x 240 on: between steps
// 0 and 1 at x 270, between 1 and 2 at x 330.
constexpr POINT kFirstArrow{270, 20};
constexpr POINT kSecondArrow{330, 20};

class SkinnedSetupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    installer_test::WriteSolidBmp(skin_, L"bg.bmp", kWidth, kHeight, kBackground);
    installer_test::WriteSolidBmp(skin_, L"arrow.bmp", 12, 12, kArrow);
    installer_test::WriteSolidBmp(skin_, L"arrowsel.bmp", 12, 12, kArrowSelected);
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
    installer_test::WriteIni(skin_, L"install.ini",
                             L"[controls]\r\nnum=2\r\n" + pagePlace + L"[ctrl1]\r\ntype=cmd\r\nctrlid=9\r\nnavigatestep=2\r\n");
  }

  bool Said(const std::wstring& line) const {
    return installer_test::ReadUtf16File(out_).find(line + L"\r\n") != std::wstring::npos;
  }
  // What the screen shows of the installer's window.
  void Capture(HWND window) {
    RECT placed{};
    ::GetWindowRect(window, &placed);
    canvas_.CopyFromScreen(placed.left, placed.top);
  }
  struct Expected {
    POINT point;
    COLORREF color;
  };
  // Captures until every point shows its colour (the windows paint after they appear).
  ::testing::AssertionResult Shows(HWND window, std::initializer_list<Expected> expected) {
    auto mismatches = [&] {
      std::ostringstream out;
      for (const Expected& e : expected) {
        const COLORREF seen = canvas_.Pixel(e.point.x, e.point.y);
        if (seen != e.color)
          out << " (" << e.point.x << "," << e.point.y << ") shows " << std::hex << seen << " not " << e.color
              << std::dec << ";";
      }
      return out.str();
    };
    if (WaitUntil([&] { return Capture(window), mismatches().empty(); }, kWaitMs))
      return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << mismatches();
  }

  TempFolder skin_;
  TempFolder scratch_;
  std::wstring out_ = scratch_.File(L"out.txt");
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
  TestProcess setup(LUDORAX_SKINNED_SETUP, L"/SKIN=" + skin_.Path() + L" /OUT=" + out_);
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
  EXPECT_TRUE(Shows(window, {{kFirstArrow, kArrowSelected},
                             {kSecondArrow, kArrow},
                             {{5, 5}, kBackground},  // where a caption would be
                             {{590, 30}, kBackground},
                             {{560, 200}, kBackground},  // the page shows the skin beneath it
                             {{labelRect.right - 3, labelRect.bottom - 3}, kLabelBackground}}));

  // Options: the second step, and the skinned check box runs the script's function.
  ::PostMessageW(window, WM_COMMAND, IDOK, 0);
  ASSERT_TRUE(WaitUntil([&] { return Said(L"options shown"); }, kWaitMs));
  EXPECT_TRUE(Shows(window, {{kFirstArrow, kArrow}, {kSecondArrow, kArrowSelected}}));
  page = FindChild(window, L"#32770", nullptr);
  HWND check = FindChild(page, L"Button", L"Check me");
  ASSERT_NE(check, nullptr);
  ::PostMessageW(check, BM_CLICK, 0, 0);
  EXPECT_TRUE(WaitUntil([&] { return Said(L"check changed: 1"); }, kWaitMs));

  // Installing: the last step, no arrow after it.
  ::PostMessageW(window, WM_COMMAND, IDOK, 0);
  ASSERT_TRUE(WaitUntil([&] { return Said(L"install shown"); }, kWaitMs));
  EXPECT_TRUE(Shows(window, {{kFirstArrow, kArrow}, {kSecondArrow, kArrow}}));

  DWORD exitCode = 1;
  EXPECT_TRUE(setup.WaitForExit(kWaitMs, &exitCode));
  EXPECT_EQ(exitCode, 0u);
  EXPECT_EQ(installer_test::ReadUtf16File(out_),
            L"welcome shown\r\noptions shown\r\ncheck changed: 1\r\ninstall shown\r\ninstalled\r\nreleased\r\n");
}

}  // namespace
