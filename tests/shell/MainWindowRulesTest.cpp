// The main window's text and clock rules, without a window: the tab argument of the strip
// functions, the pop-up menu's layout text, and when the play timers act on a tab.
#include <gtest/gtest.h>

#include <vector>

#include "shell/GamePlayClock.h"
#include "shell/MainPageArguments.h"

namespace ludorax {
namespace {

TEST(MainPageArgumentsTest, TabIdArgument) {
  struct Row {
    const wchar_t* text;
    bool valid;
    int tab;
  } rows[] = {
      {L"tabid3", true, 3}, {L"tabid0", true, 0}, {L"12", true, 12},  // the shipped page sends the number
      {L"tabid", false, 0}, {L"", false, 0},     {L"tab3", false, 0},
  };
  for (const Row& row : rows) {
    const auto tab = ParseTabIdArgument(row.text);
    ASSERT_EQ(row.valid, tab.has_value()) << ::testing::PrintToString(std::wstring(row.text));
    if (tab) {
      EXPECT_EQ(row.tab, *tab);
    }
  }
}

TEST(MainPageArgumentsTest, MenuLayout) {
  struct Row {
    const wchar_t* text;
    MenuLayout::Placement placement;
    int x, y, width, height;
  } rows[] = {
      {L"10,20,150,90", MenuLayout::kAtPoint, 10, 20, 150, 90},
      {L"10,20,150,90,7", MenuLayout::kAtPoint, 10, 20, 150, 90},
      {L"150,90", MenuLayout::kAtCursor, 0, 0, 150, 90},
      {L"150,90,5", MenuLayout::kAtCursor, 0, 0, 150, 90},
      {L"150", MenuLayout::kNone, 0, 0, 0, 0},
      {L"", MenuLayout::kNone, 0, 0, 0, 0},
  };
  for (const Row& row : rows) {
    const MenuLayout layout = ParseMenuLayout(row.text);
    const std::string name = ::testing::PrintToString(std::wstring(row.text));
    EXPECT_EQ(row.placement, layout.placement) << name;
    EXPECT_EQ(row.x, layout.x) << name;
    EXPECT_EQ(row.y, layout.y) << name;
    EXPECT_EQ(row.width, layout.width) << name;
    EXPECT_EQ(row.height, layout.height) << name;
  }
}

TabRecord GameTab(int tabId, int gameId, int playStart, int bindDelay = 0) {
  TabRecord tab;
  tab.tabId = tabId;
  tab.gameId = gameId;
  tab.serverId = 1;
  tab.playStart = playStart;
  tab.bindDelay = bindDelay;
  return tab;
}

TEST(GamePlayClockTest, ShortcutIsOfferedAfterFifteenMinutesOfPlay) {
  const int now = 100000;
  struct Row {
    const char* name;
    TabRecord tab;
    bool due;
  } rows[] = {
      {"899 s of play", GameTab(1, 7, now - 899), false},
      {"900 s of play", GameTab(1, 7, now - 900), true},
      {"a web page", GameTab(1, 0, now - 5000), false},
      {"already offered", GameTab(1, 7, 0), false},
  };
  for (const Row& row : rows) EXPECT_EQ(row.due, ShortcutOfferDue(row.tab, now)) << row.name;
}

TEST(GamePlayClockTest, FirstGameTabWhosePlayReachedItsBindDelay) {
  const int now = 5000;
  std::vector<TabRecord> tabs;
  tabs.push_back(GameTab(0, 0, 0));              // the home tab
  tabs.push_back(GameTab(1, 4, now - 50, 60));   // not yet
  tabs.push_back(GameTab(2, 5, now - 60, 60));   // due
  tabs.push_back(GameTab(3, 6, now - 500, 60));  // due, but later in the strip
  const TabRecord* due = FirstTabDueForBinding(tabs, now);
  ASSERT_NE(nullptr, due);
  EXPECT_EQ(2, due->tabId);
  tabs[2].playStart = 0;
  tabs[3].gameId = 0;
  EXPECT_EQ(nullptr, FirstTabDueForBinding(tabs, now));
}

}  // namespace
}  // namespace ludorax
