// Names, numbers and limits of the main window's tabs, its tab strip and the game hosts it
// starts, in one place.
#pragma once

#include <windows.h>

#include <cstddef>

namespace ludorax {

// What OpenTab is asked to open, and how an open tab may be reused for it.
enum TabKind : int {
  kTabKindWebPage = 0,  // never reused
  kTabKindBlank = 1,    // reused by host and path
  kTabKindGame = 2,     // reused by game id, server id and small uid
};

// A page can open tabs without end; beyond this many open tabs (the home tab included)
// OpenTab refuses, so a runaway page cannot start host processes without bound.
inline constexpr size_t kMaxOpenTabs = 32;

// The tab strip of the main page.
inline constexpr int kTabWidthPx = 124;  // one tab element with its gap
inline constexpr char kTabStripSelector[] = "#tabbox";
inline constexpr char kTabContainerSelector[] = "#tab-container";
inline constexpr char kStripLeftButtonSelector[] = "#leftbtn";
inline constexpr char kStripRightButtonSelector[] = "#righttbtn";
inline constexpr char kTabElementTag[] = "li";
inline constexpr wchar_t kTabElementIdPrefix[] = L"tabid";
inline constexpr wchar_t kTabElementHref[] = L"#";
inline constexpr wchar_t kTabElementMouseDown[] = L"tab_select(this)";
inline constexpr wchar_t kTabIcon[] = L"../head-pic.png";
inline constexpr char kTabInnerHtmlFormat[] =
    "<i class=\"game-ico\"><img src=\"%s\" ></i><a  class=\"close-tab\" onmousedown=\"tab_close(this)\"></a>"
    "<span class=\"game-name\">%s</span>";
inline constexpr wchar_t kPixelFormat[] = L"%dpx";

// Classes of a tab element.
inline constexpr wchar_t kClassCurrent[] = L"";
inline constexpr wchar_t kClassBackground[] = L"nocur";
inline constexpr wchar_t kClassHomeCurrent[] = L"home-tab";
inline constexpr wchar_t kClassHomeBackground[] = L"home-tab nocur";

// The toolbar parts that follow the current tab.
inline constexpr char kFeaturesSelector[] = "#features";
inline constexpr char kFeatures1Selector[] = "#features1";
inline constexpr char kBackButtonSelector[] = "#btn_back";
inline constexpr char kForwardButtonSelector[] = "#btn_forward";
inline constexpr wchar_t kClassCanGoBack[] = L"sound-down";
inline constexpr wchar_t kClassNoBack[] = L"back-disabled";
inline constexpr wchar_t kClassCanGoForward[] = L"sound-up";
inline constexpr wchar_t kClassNoForward[] = L"forward-disabled";

// The home highlight of page command "_main".
inline constexpr char kAllGameSelector[] = "#allgame";
inline constexpr char kAllGame1Selector[] = "#allgame1";
inline constexpr char kHomePageSelector[] = "#homepage";
inline constexpr char kHomePage1Selector[] = "#homepage1";
inline constexpr wchar_t kClassAllGameCurrent[] = L"all-game cur";
inline constexpr wchar_t kClassHomePage[] = L"home-page";

// Page functions of the main page.
inline constexpr char kPageSetLoading[] = "uiSetLoading";
inline constexpr char kPageSetLoadingRect[] = "uiSetLoading_rect";
inline constexpr char kPageSwitchSound[] = "uiSwitchSound";
inline constexpr char kPageToolStyle[] = "ui_tool_style";
// uiSetLoading's states.
inline constexpr int kLoadingOff = -1;
inline constexpr int kLoadingHome = 0;
inline constexpr int kLoadingGame = 1;
inline constexpr int kLoadingPage = 2;

// The home tab's tool styles; 5 stands for the remembered one.
inline constexpr int kToolStyleHidden = 0;
inline constexpr int kToolStyleHome = 1;
inline constexpr int kToolStyleTool = 2;
inline constexpr int kToolStyleNoPage = 3;
inline constexpr int kToolStyleTool4 = 4;
inline constexpr int kToolStyleRemembered = 5;

// "addtab" of the main page.
inline constexpr char kAddTabTitleUtf8[] = "Zefo\xE6\xB8\xB8\xE6\x88\x8F";  // "Zefo游戏"

// Placing the home view and the home tab's browser (AnchorToParent modes).
inline constexpr int kAnchorFixedWidth = 2;
inline constexpr int kAnchorFollowBoth = 0;

// Bodies of the commands sent to hosts.
inline constexpr char kBodyOn[] = "1";
inline constexpr char kBodyOff[] = "0";

// Game hosts. Their parameters are at most kMaxHostParameters characters.
inline constexpr wchar_t kGameHostProgram[] = L"%ls\\Fennimor.exe";
inline constexpr wchar_t kHtml5HostProgram[] = L"%ls\\Trelka.exe";
inline constexpr wchar_t kHtml5UrlMarker[] = L"h5game";
inline constexpr wchar_t kGameHostParameters[] = L" h=%d&tid=%d&p=%d";
inline constexpr wchar_t kGameHostParametersHidden[] = L" h=%d&tid=%d&p=%d&hide=1";
inline constexpr wchar_t kHtml5HostParameters[] = L" --h=%d --tid=%d --p=%d --r=%d,%d,%d,%d";
inline constexpr wchar_t kHtml5HostParametersHidden[] = L" --h=%d --tid=%d --p=%d --r=%d,%d,%d,%d --hide=1";
inline constexpr size_t kMaxHostParameters = 259;
inline constexpr int kHostParentValue = 0;  // the "p" of the host lines
// A host whose tab was closed before its hello is ended when it has not greeted by then
// (a host's first start of its browser may take many seconds).
inline constexpr ULONGLONG kHostGreetingGraceMs = 30000;

// Game identity in a game URL's query.
inline constexpr wchar_t kQueryGameId[] = L"gameid";
inline constexpr wchar_t kQueryServerId[] = L"serverid";
inline constexpr wchar_t kQuerySmallUid[] = L"small_uid";

}  // namespace ludorax
