// The main page as a new user sees it, end to end: the shipped client, configuration and
// page in the designed 1000-pixel window, read from the screen. A guest opens two games (a
// game line at the start, a second one handed over), and then another program posts the
// main window's private messages with values that no message of ours carries.
#include <winsock2.h>  // before windows.h: the test server needs it first
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/endtoend/GameClientFolder.h"
#include "tests/fixtures/DebugOutputCapture.h"
#include "tests/fixtures/LocalTestServer.h"
#include "tests/fixtures/MainPagePicture.h"
#include "tests/fixtures/ProcessStarter.h"
#include "tests/fixtures/ScreenPixels.h"

namespace ludorax::endtoend {
namespace {

using testing::DebugOutputCapture;
using testing::LocalTestServer;
using testing::RunToEnd;

// head.css: the strip starts 110 px from the left; the toolbar's links of the home tab.
constexpr int kStripLeft = 110;
constexpr size_t kSectionLinks = 4;

// The main window as the screen shows it, in its own coordinates (it has no frame).
testing::ScreenPixels Shot(HWND window) {
  RECT rect{};
  ::GetWindowRect(window, &rect);
  return testing::ScreenPixels(rect);
}

// The visible top-level windows of the main window's process other than the main window.
std::vector<HWND> OtherWindowsOfItsProcess(HWND mainWindow) {
  struct Search {
    DWORD processId = 0;
    HWND mainWindow = nullptr;
    std::vector<HWND> found;
  } search;
  search.mainWindow = mainWindow;
  ::GetWindowThreadProcessId(mainWindow, &search.processId);
  ::EnumWindows(
      [](HWND window, LPARAM context) -> BOOL {
        auto* s = reinterpret_cast<Search*>(context);
        DWORD processId = 0;
        ::GetWindowThreadProcessId(window, &processId);
        if (processId == s->processId && window != s->mainWindow && ::IsWindowVisible(window)) {
          s->found.push_back(window);
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// Closes what the posts opened (the login change opens the guest registration, others
// their pop-ups), as a user would, until none has been open for a while: the posts are
// still being handled when the first windows come up.
bool CloseEverythingButTheMainWindow(HWND mainWindow) {
  constexpr ULONGLONG kQuietMs = 2000;
  ULONGLONG quietSince = ::GetTickCount64();
  return Eventually([&] {
    const std::vector<HWND> others = OtherWindowsOfItsProcess(mainWindow);
    for (HWND window : others) ::PostMessageW(window, WM_CLOSE, 0, 0);
    if (!others.empty()) quietSince = ::GetTickCount64();
    return ::GetTickCount64() - quietSince >= kQuietMs;
  }, kStepWaitMs);
}

TEST(MainPageTest, ANewUsersStripAndToolbarStayWholeWhateverOtherProgramsPost) {
  LocalTestServer portal;
  ASSERT_TRUE(portal.Start());
  portal.SetReply("/api/guest", PortalReply(R"({"code":1,"data":{"user_id":"901","token":"E2ETOKEN78",)"
                                            R"("username":"guest901","logintype":5,"timeout":"120"}})",
                                            "application/json; charset=utf-8"));
  portal.SetReply("/game/start", PortalReply("<html><body>game</body></html>", "text/html; charset=utf-8"));
  const std::wstring title = L"Ludorax main page " + std::to_wstring(::GetCurrentProcessId());
  GameClientFolder folder(portal.Port(), title);

  DebugOutputCapture capture;
  ASSERT_TRUE(capture.Start(folder.Program(), L"gid=12&sid=3"));
  HWND mainWindow = WaitForMainWindow(title, kStartWaitMs);
  ASSERT_NE(nullptr, mainWindow);
  ASSERT_TRUE(capture.WaitForProcessesNamed(L"Fennimor.exe", 1, kStartWaitMs));
  EXPECT_EQ(0u, RunToEnd(folder.Program(), L"gid=13&sid=1", kStartWaitMs));
  ASSERT_TRUE(capture.WaitForProcessesNamed(L"Fennimor.exe", 2, kStepWaitMs));
  RECT window{};
  ::GetWindowRect(mainWindow, &window);
  const int width = window.right - window.left;
  ASSERT_EQ(1000, width);

  // The home tab and both games fit: all three in view from the strip's start, no scrolling,
  // and each game's icon in its box at its tab's upper left.
  std::vector<testing::DrawnTab> tabs;
  Eventually([&] {
    const auto shot = Shot(mainWindow);
    tabs = testing::ReadTabStrip([&](int x, int y) { return shot.Pixel(x, y); }, width);
    return tabs.size() == 3 && tabs[2].current;
  }, kStepWaitMs);
  ASSERT_EQ(3u, tabs.size()) << "tabs in view";
  EXPECT_EQ(kStripLeft, tabs[0].left) << "the home tab is scrolled out of view";
  for (size_t i = 1; i < tabs.size(); ++i) {
    SCOPED_TRACE("tab " + std::to_string(i));
    ASSERT_FALSE(tabs[i].icon.empty);
    EXPECT_GE(tabs[i].icon.left, tabs[i].left + 6);
    EXPECT_LE(tabs[i].icon.right, tabs[i].left + 22);
    EXPECT_LE(tabs[i].icon.bottom, 35) << "the icon hangs over the tab's lower edge";
  }

  // Another program posts every private message of the window with values of its own
  // (a login change among them takes the window back to its home tab).
  for (UINT message : {2025u, 2026u, 2027u, 2028u, 2029u, 2030u, 2031u, 2032u, 2033u, 2034u, 2035u, 2036u, 2037u,
                       2038u, 2039u, 2040u, 2041u, 1280u, 1281u, 1282u, 1283u, 1284u, 1285u, 1286u}) {
    for (LPARAM value : {LPARAM(0), LPARAM(1), LPARAM(0x10), LPARAM(LONG(0xDEADBEEF)), LPARAM(-1)}) {
      ASSERT_TRUE(::PostMessageW(mainWindow, message, 1, value));
    }
  }
  ASSERT_TRUE(CloseEverythingButTheMainWindow(mainWindow)) << "the pop-ups the posts opened stay open";
  // The home tab's row of section links is whole.
  std::vector<testing::ColumnRun> links;
  Eventually([&] {
    if (!::IsWindowVisible(mainWindow)) return false;
    const auto shot = Shot(mainWindow);
    links = testing::ReadToolbarLinks([&](int x, int y) { return shot.Pixel(x, y); }, width / 2);
    return links.size() == kSectionLinks;
  }, kStepWaitMs);
  EXPECT_TRUE(::IsWindowVisible(mainWindow));
  EXPECT_EQ(kSectionLinks, links.size()) << "links of the home tab's row in view";

  ASSERT_TRUE(::PostMessageW(mainWindow, WM_CLOSE, 0, 0));
  EXPECT_TRUE(capture.WaitAllExited(kEndWaitMs));
}

}  // namespace
}  // namespace ludorax::endtoend
