// The screen capture's rules apart from any window: the selection a drag makes, moving it
// within the screen, where the info box and the toolbar go, the toolbar's hit test, the
// chosen type's extension and the default file name.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "accounts/CaptureConstants.h"
#include "accounts/CaptureGeometry.h"

using namespace ludorax;

namespace {

constexpr SIZE kScreen{1024, 768};

bool Same(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace

TEST(CaptureGeometry, DragGivesANormalSelectionAndAClickOneByOne) {
  struct Case {
    const char* name;
    POINT start, end;
    RECT selection;
  } cases[] = {
      {"a click without dragging", {50, 60}, {50, 60}, {50, 60, 51, 61}},
      {"down and right", {10, 20}, {110, 70}, {10, 20, 110, 70}},
      {"up and left", {110, 70}, {10, 20}, {10, 20, 110, 70}},
      {"a flat line", {10, 20}, {110, 20}, {10, 20, 110, 21}},
  };
  for (const Case& c : cases) EXPECT_TRUE(Same(SelectionFromDrag(c.start, c.end), c.selection)) << c.name;
}

TEST(CaptureGeometry, MovedSelectionStopsAtTheScreensEdges) {
  const RECT selection{100, 100, 300, 200};
  struct Case {
    const char* name;
    int dx, dy;
    RECT moved;
  } cases[] = {
      {"inside", 10, -20, {110, 80, 310, 180}},
      {"past the left and top", -500, -500, {0, 0, 200, 100}},
      {"past the right and bottom", 2000, 2000, {824, 668, 1024, 768}},
      {"to the right edge exactly", 724, 0, {824, 100, 1024, 200}},
  };
  for (const Case& c : cases)
    EXPECT_TRUE(Same(MoveSelectionWithin(selection, c.dx, c.dy, kScreen), c.moved)) << c.name;
}

TEST(CaptureGeometry, ToolbarAndInfoBoxPlaces) {
  struct Case {
    const char* name;
    RECT selection;
    POINT toolbar;
    POINT infoBox;
  } cases[] = {
      {"below the selection, right-aligned; info box above", {300, 200, 600, 400}, {417, 400}, {300, 135}},
      {"26 pixels above the bottom: still below", {300, 200, 600, 742}, {417, 742}, {300, 135}},
      {"25 pixels above the bottom: on the bottom edge", {300, 200, 600, 743}, {417, 743}, {300, 135}},
      {"at the bottom", {300, 200, 600, 768}, {417, 743}, {300, 135}},
      {"right edge under 183: toolbar at 0", {10, 200, 150, 300}, {0, 300}, {10, 135}},
      {"top at 65: info box on the selection's corner", {300, 65, 600, 400}, {417, 400}, {300, 65}},
      {"top at 66: info box above", {300, 66, 600, 400}, {417, 400}, {300, 1}},
      {"info box past the right edge moves left", {950, 300, 1000, 400}, {817, 400}, {820, 235}},
      {"being dragged up and left: the smaller corner", {600, 400, 300, 200}, {117, 200}, {300, 135}},
  };
  for (const Case& c : cases) {
    const POINT toolbar = ToolbarPositionFor(c.selection, kScreen);
    EXPECT_EQ(toolbar.x, c.toolbar.x) << c.name;
    EXPECT_EQ(toolbar.y, c.toolbar.y) << c.name;
    const POINT info = InfoBoxPositionFor(c.selection, kScreen);
    EXPECT_EQ(info.x, c.infoBox.x) << c.name;
    EXPECT_EQ(info.y, c.infoBox.y) << c.name;
  }
}

TEST(CaptureGeometry, ToolbarHitTest) {
  const POINT at{400, 300};
  struct Case {
    const char* name;
    bool shown;
    POINT point;
    int button;
    bool onToolbar;
  } cases[] = {
      {"save", true, {411, 303}, kSaveButton, true},
      {"save's last pixel", true, {460, 321}, kSaveButton, true},
      {"between save and cancel", true, {463, 310}, kNoButton, true},
      {"cancel", true, {466, 310}, kCancelButton, true},
      {"done", true, {570, 321}, kDoneButton, true},
      {"the toolbar's edge", true, {400, 300}, kNoButton, true},
      {"below the toolbar", true, {450, 325}, kNoButton, false},
      {"hidden", false, {411, 303}, kNoButton, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ToolbarButtonAt(c.shown, at, c.point), c.button) << c.name;
    EXPECT_EQ(IsOnToolbar(c.shown, at, c.point), c.onToolbar) << c.name;
  }
}

TEST(CaptureGeometry, ChosenTypeAddsItsExtensionUnlessTheNameEndsWithItExactly) {
  const std::wstring longName(258, L'n');
  struct Case {
    const char* name;
    std::wstring typed;
    int type;
    std::wstring saved;
  } cases[] = {
      {"another case", L"shot.PNG", 3, L"shot.PNG.png"},
      {"no extension", L"shot", 4, L"shot.gif"},
      {"the same extension", L"C:\\x\\shot.jpg", 2, L"C:\\x\\shot.jpg"},
      {"another type's extension", L"shot.bmp", 3, L"shot.bmp.png"},
      {"cancelled", L"", 1, L""},
      {"cut to the name buffer", longName, 1, longName + L"."},
  };
  for (const Case& c : cases) EXPECT_EQ(WithChosenExtension(c.typed, c.type), c.saved) << c.name;
}

TEST(CaptureGeometry, DefaultNameCarriesTheLocalTime) {
  SYSTEMTIME time{};
  time.wYear = 2017;
  time.wMonth = 1;
  time.wDay = 2;
  time.wHour = 3;
  time.wMinute = 4;
  time.wSecond = 5;
  EXPECT_EQ(DefaultCaptureName(time), L"Ludorax截图20170102030405");
}
