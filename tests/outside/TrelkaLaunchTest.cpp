// The command line the main program starts the HTML5 game host with, as a table.
#include <gtest/gtest.h>

#include "outside/trelka/TrelkaLaunch.h"

namespace trelka {
namespace {

HWND Handle(LONG_PTR value) { return reinterpret_cast<HWND>(value); }

TEST(TrelkaLaunchTest, ReadsTheMainProgramsLine) {
  struct Case {
    const char* name;
    const wchar_t* line;
    HWND mainWindow;
    int tabId;
    int p;
    RECT area;
    bool hide;
  };
  const Case cases[] = {
      {"selected tab", L" --h=1234 --tid=3 --p=0 --r=0,80,799,576", Handle(1234), 3, 0, {0, 80, 799, 576}, false},
      {"background tab", L" --h=1234 --tid=3 --p=0 --r=0,80,799,576 --hide=1", Handle(1234), 3, 0, {0, 80, 799, 576},
       true},
      {"hide 0", L"--h=9 --tid=1 --p=7 --r=1,2,3,4 --hide=0", Handle(9), 1, 7, {1, 2, 3, 4}, false},
      {"any other order", L"--r=1,2,3,4 --hide=5 --tid=2 --h=9", Handle(9), 2, 0, {1, 2, 3, 4}, true},
      {"tabs and extra blanks", L"\t--h=9   --tid=2\t--r=-5,-6,7,8  ", Handle(9), 2, 0, {-5, -6, 7, 8}, false},
      {"unknown keys and words ignored", L"x --h=9 --tid=2 --r=1,2,3,4 --zoom=2 --flag", Handle(9), 2, 0, {1, 2, 3, 4},
       false},
      {"a key given twice takes the later value", L"--h=9 --tid=2 --tid=6 --r=1,2,3,4", Handle(9), 6, 0,
       {1, 2, 3, 4}, false},
      // A handle printed with %d can be negative; it stands for the same 32-bit value.
      {"negative handle is sign-extended", L"--h=-2 --tid=2 --r=1,2,3,4", Handle(-2), 2, 0, {1, 2, 3, 4}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const LaunchParse parsed = ParseTrelkaCommandLine(c.line);
    ASSERT_TRUE(parsed.ok);
    EXPECT_EQ(parsed.launch.mainWindow, c.mainWindow);
    EXPECT_EQ(parsed.launch.tabId, c.tabId);
    EXPECT_EQ(parsed.launch.p, c.p);
    EXPECT_EQ(parsed.launch.area.left, c.area.left);
    EXPECT_EQ(parsed.launch.area.top, c.area.top);
    EXPECT_EQ(parsed.launch.area.right, c.area.right);
    EXPECT_EQ(parsed.launch.area.bottom, c.area.bottom);
    EXPECT_EQ(parsed.launch.hide, c.hide);
  }
}

TEST(TrelkaLaunchTest, RefusesLinesItCannotRunWith) {
  struct Case {
    const char* name;
    const wchar_t* line;
  };
  const Case cases[] = {
      {"empty", L""},
      {"blanks", L"   "},
      {"no main window", L"--tid=3 --r=1,2,3,4"},
      {"main window 0", L"--h=0 --tid=3 --r=1,2,3,4"},
      {"main window not a number", L"--h=12abc --tid=3 --r=1,2,3,4"},
      {"main window empty", L"--h= --tid=3 --r=1,2,3,4"},
      {"main window beyond 32 bits", L"--h=99999999999 --tid=3 --r=1,2,3,4"},
      {"no tab id", L"--h=9 --r=1,2,3,4"},
      {"tab id 0 is the main program's channel", L"--h=9 --tid=0 --r=1,2,3,4"},
      {"negative tab id", L"--h=9 --tid=-3 --r=1,2,3,4"},
      {"no game area", L"--h=9 --tid=3"},
      {"three numbers in the area", L"--h=9 --tid=3 --r=1,2,3"},
      {"five numbers in the area", L"--h=9 --tid=3 --r=1,2,3,4,5"},
      {"a word in the area", L"--h=9 --tid=3 --r=1,2,x,4"},
      {"hide not a number", L"--h=9 --tid=3 --r=1,2,3,4 --hide=yes"},
      {"the game host's form", L" h=9&tid=3&p=0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const LaunchParse parsed = ParseTrelkaCommandLine(c.line);
    EXPECT_FALSE(parsed.ok);
    EXPECT_FALSE(parsed.error.empty());
  }
}

}  // namespace
}  // namespace trelka
