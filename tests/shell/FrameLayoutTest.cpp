// The frame geometry: the game hosts' layout command and the title-area double click.
#include <gtest/gtest.h>

#include "shell/FrameLayout.h"

namespace ludorax {
namespace {

TEST(FrameLayoutTest, LayoutCommandBody) {
  const RECT game{0, 78, 100, 200};
  const RECT client{0, 0, 1024, 700};
  const SIZE bottomBar{10, 28};
  EXPECT_EQ("0;0,78,1023,672", LayoutCommandBody(false, game, client, bottomBar));
  EXPECT_EQ("1;0,78,1023,700", LayoutCommandBody(true, game, client, bottomBar));  // no bottom bar
  EXPECT_EQ("0;4,-3,-1,-28", LayoutCommandBody(false, RECT{4, -3, 0, 0}, RECT{}, bottomBar));
}

TEST(FrameLayoutTest, DoubleClickTogglesMaximiseOnlyInTheTitleArea) {
  struct Row {
    int y;
    bool fullScreen;
    bool toggles;
  } rows[] = {{0, false, true}, {44, false, true}, {45, false, false}, {300, false, false}, {44, true, false}};
  for (const auto& row : rows) {
    EXPECT_EQ(row.toggles, DoubleClickTogglesMaximise(row.y, row.fullScreen)) << "y " << row.y << " full " << row.fullScreen;
  }
}

}  // namespace
}  // namespace ludorax
