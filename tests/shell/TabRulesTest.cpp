// The tab rules that need no window: the host command lines, reading what hosts send,
// the game identity and page of a URL, the strip element and the strip's scrolling.
#include <windows.h>

#include <gtest/gtest.h>

#include "shell/HostLauncher.h"
#include "shell/HostMessages.h"
#include "shell/TabStrip.h"
#include "shell/TabUrls.h"

namespace ludorax {
namespace {

HWND Handle(INT_PTR value) { return reinterpret_cast<HWND>(value); }

TEST(HostCommandTest, LinesForEachHostAndStart) {
  GameAreaPlacement placement;
  placement.gameRect = {3, 80, 0, 0};
  placement.client = {0, 0, 1000, 640};
  placement.bottomBar = {0, 30};
  struct Case {
    const char* name;
    const wchar_t* url;
    int tabId;
    bool select;
    const wchar_t* program;
    const wchar_t* parameters;
  } cases[] = {
      {"web page, selected", L"http://a.example/page", 3, true, L"C:\\box\\Fennimor.exe", L" h=4660&tid=3&p=0"},
      {"game, background", L"http://a.example/play?gameid=5", 12, false, L"C:\\box\\Fennimor.exe",
       L" h=4660&tid=12&p=0&hide=1"},
      {"h5 game, selected", L"http://a.example/h5game/play?gameid=5", 4, true, L"C:\\box\\Trelka.exe",
       L" --h=4660 --tid=4 --p=0 --r=3,80,999,610"},
      {"h5 game, background", L"http://a.example/x?kind=h5game", 5, false, L"C:\\box\\Trelka.exe",
       L" --h=4660 --tid=5 --p=0 --r=3,80,999,610 --hide=1"},
      {"H5GAME is not the marker", L"http://a.example/H5GAME", 6, true, L"C:\\box\\Fennimor.exe",
       L" h=4660&tid=6&p=0"},
  };
  for (const Case& c : cases) {
    const auto command = BuildHostCommand(L"C:\\box", c.url, Handle(0x1234), c.tabId, c.select, placement);
    ASSERT_TRUE(command) << c.name;
    EXPECT_EQ(command->program, c.program) << c.name;
    EXPECT_EQ(command->parameters, c.parameters) << c.name;
  }
}

TEST(HostCommandTest, ClientAreaAndBottomBarGiveTheHtml5Rectangle) {
  GameAreaPlacement placement;
  placement.gameRect = {10, 90, 0, 0};
  placement.client = {0, 0, 1280, 800};
  placement.bottomBar = {0, 0};
  const auto command = BuildHostCommand(L"D:\\x", L"h5game", Handle(-2), 7, true, placement);
  ASSERT_TRUE(command);
  // A negative handle number is written as the host reads it back.
  EXPECT_EQ(command->parameters, L" --h=-2 --tid=7 --p=0 --r=10,90,1279,800");
}

TEST(HostMessagesTest, HelloTakesTwoWholeNumbers) {
  struct Case {
    const char* body;
    bool valid;
    int tabId;
    INT_PTR window;
  } cases[] = {
      {"3,4660", true, 3, 4660},      {"3,-2", true, 3, -2},        {"12,0", true, 12, 0},
      {"3", false, 0, 0},             {"3,", false, 0, 0},          {",5", false, 0, 0},
      {"x,5", false, 0, 0},           {"3,5x", false, 0, 0},        {" 3,5", false, 0, 0},
      {"3,+5", false, 0, 0},          {"99999999999,1", false, 0, 0},
  };
  for (const auto& c : cases) {
    const auto hello = ParseHostHello(c.body);
    ASSERT_EQ(hello.has_value(), c.valid) << c.body;
    if (!hello) continue;
    EXPECT_EQ(hello->tabId, c.tabId) << c.body;
    EXPECT_EQ(hello->window, Handle(c.window)) << c.body;
  }
  EXPECT_FALSE(ParseHostHello(nullptr));
}

TEST(HostMessagesTest, PageEventsKeepEverythingAfterTheSecondSeparator) {
  struct Case {
    const char* body;
    bool valid;
    int tabId;
    const wchar_t* name;
    const wchar_t* value;
  } cases[] = {
      {"4;_titlechange;My game", true, 4, L"_titlechange", L"My game"},
      {"4;_setgameid;{\"a\":1};{\"b\":2}", true, 4, L"_setgameid", L"{\"a\":1};{\"b\":2}"},
      {"4;_windowClose", true, 4, L"_windowClose", L""},
      {"4;;", true, 4, L"", L""},
      {"x;_titlechange;t", false, 0, L"", L""},
      {"_titlechange", false, 0, L"", L""},
  };
  for (const auto& c : cases) {
    const auto event = ParseHostPageEvent(c.body);
    ASSERT_EQ(event.has_value(), c.valid) << c.body;
    if (!event) continue;
    EXPECT_EQ(event->tabId, c.tabId) << c.body;
    EXPECT_EQ(event->name, c.name) << c.body;
    EXPECT_EQ(event->value, c.value) << c.body;
  }
}

TEST(HostMessagesTest, NavigationAndPageReady) {
  const auto navigation = ParseHostNavigation("2;http://a.example/p;jsessionid=1?x=1");
  ASSERT_TRUE(navigation);
  EXPECT_EQ(navigation->tabId, 2);
  EXPECT_EQ(navigation->url, L"http://a.example/p;jsessionid=1?x=1");
  EXPECT_FALSE(ParseHostNavigation("http://a.example/"));

  EXPECT_EQ(ParseHostPageReady("7"), 7);
  EXPECT_EQ(ParseHostPageReady("-1"), -1);
  EXPECT_FALSE(ParseHostPageReady("7 "));
  EXPECT_FALSE(ParseHostPageReady(""));
}

TEST(TabUrlsTest, GameIdentityComesFromTheQuery) {
  struct Case {
    const wchar_t* url;
    GameIdentity identity;
  } cases[] = {
      {L"http://a.example/play?gameid=12&serverid=3&small_uid=9000000000", {12, 3, 9000000000LL}},
      {L"http://a.example/play?serverid=3&gameid=12", {12, 3, 0}},
      {L"http://a.example/play?xgameid=12", {0, 0, 0}},
      {L"http://a.example/play#gameid=12", {0, 0, 0}},
      {L"http://a.example/play?gameid=abc", {0, 0, 0}},
      {L"", {0, 0, 0}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReadGameIdentity(c.url), c.identity) << c.url;
  }
}

TEST(TabUrlsTest, SamePageIsHostAndPath) {
  EXPECT_TRUE(IsSamePage(L"http://a.example/news?id=1", L"https://a.example/news?id=2#top"));
  EXPECT_FALSE(IsSamePage(L"http://a.example/news", L"http://a.example/news/"));
  EXPECT_FALSE(IsSamePage(L"http://a.example/news", L"http://b.example/news"));
  // Nothing names no page: it never matches a tab whose page is not known yet.
  EXPECT_FALSE(IsSamePage(L"", L""));
}

TEST(TabStripTest, ElementHtmlHasTheIconAndTheTitleAsText) {
  EXPECT_EQ(TabElementInnerHtml("Zefo\xE6\xB8\xB8\xE6\x88\x8F"),
            "<i class=\"game-ico\"><img src=\"../head-pic.png\" ></i><a  class=\"close-tab\" "
            "onmousedown=\"tab_close(this)\"></a><span class=\"game-name\">Zefo\xE6\xB8\xB8\xE6\x88\x8F</span>");
  EXPECT_EQ(TabElementInnerHtml("<b onmousedown=\"view.closemain()\">&"),
            "<i class=\"game-ico\"><img src=\"../head-pic.png\" ></i><a  class=\"close-tab\" "
            "onmousedown=\"tab_close(this)\"></a><span class=\"game-name\">&lt;b "
            "onmousedown=&quot;view.closemain()&quot;&gt;&amp;</span>");
  EXPECT_EQ(TabElementSelector(12), "#tabid12");
}

TEST(TabStripTest, ScrollingKeepsTheStripBetweenItsEnds) {
  struct Case {
    const char* name;
    int margin, steps, maxWidth, tabs;
    std::optional<int> result;
  } cases[] = {
      {"all fit", 0, -3, 400, 3, 0},
      {"to the last tab", 0, -5, 400, 6, 400 - 6 * 124},
      {"one back", -344, 1, 400, 6, -220},
      {"past the first", -220, 5, 400, 6, 0},
      {"past the last", -220, -99, 400, 6, -344},
      {"no steps re-clamps after a close", -344, 0, 400, 4, 400 - 4 * 124},
      {"exactly full", 0, -1, 496, 4, 0},
      {"a positive margin is left alone", 10, -1, 400, 6, std::nullopt},
      {"huge steps", -124, 2000000000, 400, 6, 0},
      {"huge negative steps", 0, -2000000000, 400, 6, -344},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ScrolledStripMargin(c.margin, c.steps, c.maxWidth, c.tabs), c.result) << c.name;
  }
}

TEST(TabStripTest, PixelValuesReadBackAsWritten) {
  for (int pixels : {0, 5, -248, 123456}) EXPECT_EQ(StylePixels(PixelText(pixels)), pixels);
  EXPECT_EQ(PixelText(-248), L"-248px");
  EXPECT_EQ(StylePixels(L""), 0);
}

}  // namespace
}  // namespace ludorax
