// A game in a tab, end to end: VxLudorax.exe started with a game on its command line and
// nobody logged in signs in as a guest at the portal (the local test server), opens the
// game in tab 1 and starts Fennimor.exe for it; the host's window sits in the main
// window's game area, the two programs greet, navigate and report the page ready on the
// channel, the host follows the main window's resizes, a second start reuses the tab, and
// closing the main window ends both. What the programs did is read from outside: their
// windows, the requests the portal saw, and their traces in the debugger output.
#include <winsock2.h>  // before windows.h: the test server needs it first
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/endtoend/GameClientFolder.h"
#include "tests/fixtures/DebugOutputCapture.h"
#include "tests/fixtures/LocalTestServer.h"
#include "tests/fixtures/ProcessStarter.h"

namespace ludorax::endtoend {
namespace {

using testing::DebugOutputCapture;
using testing::LocalTestServer;
using testing::RunToEnd;

constexpr char kTabGuestToken[] = "E2ETOKEN77";

size_t CountSends(const std::vector<DebugOutputCapture::Line>& lines, size_t from, DWORD processId, int destination,
                  int command) {
  size_t count = 0;
  for (size_t i = from; i < lines.size(); ++i) count += IsSend(lines[i], processId, destination, command) ? 1 : 0;
  return count;
}

// Where the host's window belongs in the main window as its client area is now.
RECT ExpectedHostRect(HWND mainWindow) {
  RECT client{};
  ::GetClientRect(mainWindow, &client);
  const RECT area = GameClientFolder::ConfiguredGameArea();
  return RECT{area.left, area.top, client.right - 1, client.bottom - GameClientFolder::ConfiguredBottomBar()};
}

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

std::string Describe(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

TEST(GameInTabTest, AGuestPlaysAGameInAHostProcessOfItsOwn) {
  LocalTestServer portal;
  ASSERT_TRUE(portal.Start());
  portal.SetReply("/api/guest", PortalReply(std::string(R"({"code":1,"data":{"user_id":"900","token":")") + kTabGuestToken +
                                                R"(","username":"guest900","logintype":5,"timeout":"120"}})",
                                            "application/json; charset=utf-8"));
  portal.SetReply("/game/start", PortalReply("<html><body>game 12</body></html>", "text/html; charset=utf-8"));
  const std::wstring title = L"Ludorax end to end " + std::to_wstring(::GetCurrentProcessId());
  GameClientFolder folder(portal.Port(), title);

  DebugOutputCapture capture;
  ASSERT_TRUE(capture.Start(folder.Program(), kGameLine));
  const DWORD mainProcess = capture.ProgramProcessId();
  HWND mainWindow = WaitForMainWindow(title, kStartWaitMs);
  ASSERT_NE(nullptr, mainWindow);

  // A guest login, then tab 1 with its own host process.
  ASSERT_TRUE(capture.WaitForProcessesNamed(L"Fennimor.exe", 1, kStartWaitMs));
  EXPECT_EQ(1u, portal.RequestsFor("/api/guest").size());
  const DWORD hostProcess = capture.ProcessesNamed(L"Fennimor.exe").front();
  EXPECT_GE(capture.WaitFor("tab 1: host process " + std::to_string(hostProcess) + " started", kStepWaitMs), 0);

  // Greeting, the game's page with the guest's token, and the page ready: in that order,
  // and the loading display ends.
  const int ready = capture.WaitFor("tab 1: page ready, loading display ended", kStepWaitMs);
  ASSERT_GE(ready, 0);
  auto lines = capture.Lines();
  const int hello = FindSend(lines, 0, hostProcess, 0, 0);
  const int navigate = FindSend(lines, 0, mainProcess, 1, 1);
  const int pageReady = FindSend(lines, 0, hostProcess, 0, 11);
  ASSERT_GE(hello, 0);
  EXPECT_GT(navigate, hello);
  EXPECT_GT(pageReady, navigate);
  EXPECT_GT(ready, pageReady);
  const auto pages = portal.RequestsFor("/game/start");
  ASSERT_EQ(1u, pages.size());
  EXPECT_NE(std::string::npos, pages[0].query.find("gameid=12&serverid=3"));
  EXPECT_NE(std::string::npos, pages[0].query.find(std::string("zftoken=") + kTabGuestToken));

  // The host's window is a child of the main window, owned by the second process, over the
  // configured game area.
  HWND hostWindow = nullptr;
  ASSERT_TRUE(Eventually([&] { return (hostWindow = FindHostWindow(mainWindow, hostProcess)) != nullptr; },
                         kStepWaitMs));
  EXPECT_EQ(mainWindow, ::GetParent(hostWindow));
  EXPECT_TRUE(::IsWindowVisible(hostWindow));
  EXPECT_TRUE(Eventually([&] { return SameRect(RectInParent(hostWindow), ExpectedHostRect(mainWindow)); },
                         kStepWaitMs))
      << Describe(RectInParent(hostWindow)) << " expected " << Describe(ExpectedHostRect(mainWindow));

  // A resize sends layout commands, and the host follows.
  const size_t beforeResize = capture.Lines().size();
  RECT window{};
  ::GetWindowRect(mainWindow, &window);
  ASSERT_TRUE(::SetWindowPos(mainWindow, nullptr, 0, 0, window.right - window.left + 120,
                             window.bottom - window.top + 70, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE));
  EXPECT_TRUE(Eventually([&] { return SameRect(RectInParent(hostWindow), ExpectedHostRect(mainWindow)); },
                         kStepWaitMs))
      << Describe(RectInParent(hostWindow)) << " expected " << Describe(ExpectedHostRect(mainWindow));
  EXPECT_GE(CountSends(capture.Lines(), beforeResize, mainProcess, 1, 4), 2u);

  // A second start with the same line hands it over: the tab is shown again, no new host.
  const size_t beforeSecond = capture.Lines().size();
  EXPECT_EQ(0u, RunToEnd(folder.Program(), kGameLine, kStartWaitMs));
  EXPECT_TRUE(Eventually([&] { return FindSend(capture.Lines(), beforeSecond, mainProcess, 1, 2) >= 0; },
                         kStepWaitMs));
  ::Sleep(1000);
  EXPECT_EQ(1u, capture.ProcessesNamed(L"Fennimor.exe").size());

  // Closing the main window: unmute and quit to the host, and both processes end.
  const size_t beforeClose = capture.Lines().size();
  ASSERT_TRUE(::PostMessageW(mainWindow, WM_CLOSE, 0, 0));
  EXPECT_TRUE(capture.WaitAllExited(kEndWaitMs));
  lines = capture.Lines();
  const int unmute = FindSend(lines, beforeClose, mainProcess, 1, 9);
  const int quit = FindSend(lines, beforeClose, mainProcess, 1, 15);
  EXPECT_GE(unmute, 0);
  EXPECT_GT(quit, unmute);
}

}  // namespace
}  // namespace ludorax::endtoend
