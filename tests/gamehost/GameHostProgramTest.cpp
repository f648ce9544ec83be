// The game host as a program, started by a test that plays the main program: its window
// in the test's main window, the channel both ways, and its end.
#include <gtest/gtest.h>

#include <string>

#include "gamehost/GameHostConstants.h"
#include "shared/ConfigIds.h"
#include "shared/ConfigXml.h"
#include "shared/IpcCommands.h"
#include "shared/SyncConstants.h"
#include "shared/SyncMgr.h"
#include "tests/fixtures/ProcessStarter.h"
#include "tests/gamehost/GameHostTestSupport.h"

using namespace ludorax;
using gamehost_test::ChannelMessage;

namespace {

constexpr int kTabId = 5;
constexpr DWORD kStartTimeoutMs = 30000;
// The window goes at once; the watchdog's 10 s are the longest a host may outlive it.
constexpr DWORD kEndTimeoutMs = 12000;

bool IsShown(HWND window) { return (::GetWindowLongPtrW(window, GWL_STYLE) & WS_VISIBLE) != 0; }

// The message box of the process, when it shows one.
struct BoxSearch {
  DWORD processId;
  HWND found;
};

BOOL CALLBACK OfferMessageBox(HWND window, LPARAM context) {
  auto* search = reinterpret_cast<BoxSearch*>(context);
  DWORD owner = 0;
  ::GetWindowThreadProcessId(window, &owner);
  wchar_t className[16] = {};
  ::GetClassNameW(window, className, 16);
  if (owner != search->processId || std::wstring(className) != L"#32770") return TRUE;
  search->found = window;
  return FALSE;
}

HWND FindMessageBox(DWORD processId) {
  BoxSearch search{processId, nullptr};
  ::EnumWindows(OfferMessageBox, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

class GameHostProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gamehost_test::UseOwnChannelNames();
    ASSERT_TRUE(main_.Get());
    CSyncMgr::GetInstance()->Init(sync_.Get());
  }
  void TearDown() override {
    if (process_ && ::WaitForSingleObject(process_.process.Get(), 0) == WAIT_TIMEOUT)
      ::TerminateProcess(process_.process.Get(), 1);
    CSyncMgr::Destroy();
  }

  std::wstring LaunchLine(HWND parent) { return gamehost_test::LaunchLine(parent, kTabId); }

  // Starts the program and takes its hello: the game window in the main window.
  void StartAndGreet(const std::wstring& program) {
    process_ = ludorax::testing::StartProcess(program, LaunchLine(main_.Get()));
    ASSERT_TRUE(process_) << "cannot start the game host: error " << process_.error;
    std::optional<ChannelMessage> hello = sync_.Next(kStartTimeoutMs);
    ASSERT_TRUE(hello) << "no hello; ended: " << (::WaitForSingleObject(process_.process.Get(), 0) == WAIT_OBJECT_0)
                       << ", box: " << (FindMessageBox(process_.id) != nullptr);
    ASSERT_EQ(hello->command, IPC_CMD_HELLO);
    const size_t comma = hello->body.find(',');
    ASSERT_NE(comma, std::string::npos) << hello->body;
    EXPECT_EQ(hello->body.substr(0, comma), std::to_string(kTabId));
    game_ = reinterpret_cast<HWND>(static_cast<INT_PTR>(std::stoi(hello->body.substr(comma + 1))));
    ASSERT_TRUE(::IsWindow(game_));
    EXPECT_EQ(::GetParent(game_), main_.Get());
    wchar_t title[64] = {};
    ::GetWindowTextW(game_, title, 64);
    EXPECT_STREQ(title, kGameWindowTitle);
  }

  bool Ends(DWORD timeoutMs) {
    return gamehost_test::PumpUntil(
        [&] { return ::WaitForSingleObject(process_.process.Get(), 0) == WAIT_OBJECT_0; }, timeoutMs);
  }

  static std::wstring ScriptedHost() { return gamehost_test::BesideThisProgram(L"fennimor_scripted.exe"); }

  gamehost_test::MainWindowStandIn main_;
  gamehost_test::SyncReceiver sync_;
  ludorax::testing::StartedProcess process_;
  HWND game_ = nullptr;
};

TEST_F(GameHostProgramTest, PlaysTheProtocolAndEndsOnUnmuteAndClose) {
  ASSERT_NO_FATAL_FAILURE(StartAndGreet(ScriptedHost()));
  EXPECT_FALSE(IsShown(game_));

  CSyncMgr::GetInstance()->Send(kTabId, IPC_CMD_NAVIGATE, "http://127.0.0.1:8088/game?gameid=5");
  const ChannelMessage navigated{IPC_CMD_NAVIGATE_COMPLETE, "5;http://127.0.0.1:8088/game?gameid=5"};
  EXPECT_EQ(sync_.Next(), navigated);
  const ChannelMessage ready{IPC_CMD_PAGE_READY, "5"};
  EXPECT_EQ(sync_.Next(), ready);
  EXPECT_TRUE(gamehost_test::PumpUntil([&] { return IsShown(game_); }, 3000));

  // The layout uses the configuration beside the program (this folder's).
  const CConfigXml& config = CConfigXml::GetInstance();
  const RECT area = config.GetRect(kRectGameArea);
  RECT client{};
  ::GetClientRect(main_.Get(), &client);
  CSyncMgr::GetInstance()->Send(kTabId, IPC_CMD_LAYOUT, "1;0,0,0,0");
  EXPECT_TRUE(gamehost_test::PumpUntil(
      [&] {
        RECT placed{};
        ::GetWindowRect(game_, &placed);
        ::MapWindowPoints(nullptr, main_.Get(), reinterpret_cast<POINT*>(&placed), 2);
        return placed.left == area.left && placed.top == area.top &&
               placed.right - placed.left == client.right - area.left - 1 && placed.bottom == client.bottom;
      },
      3000));

  CSyncMgr::GetInstance()->Send(kTabId, IPC_CMD_UNMUTE, "1");
  CSyncMgr::GetInstance()->Send(kTabId, IPC_CMD_CLOSE, "1");
  EXPECT_TRUE(Ends(kEndTimeoutMs));
  EXPECT_FALSE(::IsWindow(game_));
}

TEST_F(GameHostProgramTest, EndsByItselfWhenTheMainWindowIsDestroyed) {
  ASSERT_NO_FATAL_FAILURE(StartAndGreet(ScriptedHost()));
  main_.Destroy();
  EXPECT_TRUE(Ends(kEndTimeoutMs));
}

TEST_F(GameHostProgramTest, ShippedProgramIsReadyAfterTheFallbackAndQuits) {
  ASSERT_NO_FATAL_FAILURE(StartAndGreet(std::wstring(LUDORAX_BIN_DIR) + L"\\Fennimor.exe"));
  // Wine's control loads no page: the page-ready fallback reports it after 10 s.
  CSyncMgr::GetInstance()->Send(kTabId, IPC_CMD_NAVIGATE, "about:blank");
  std::optional<ChannelMessage> next;
  // A fresh prefix sets up the WebBrowser control on its first use, which takes a while.
  while ((next = sync_.Next(kPageReadyTimeoutMs + 30000)) && next->command != IPC_CMD_PAGE_READY) {
  }
  ASSERT_TRUE(next) << "no page-ready";
  EXPECT_EQ(next->body, "5");
  EXPECT_TRUE(gamehost_test::PumpUntil([&] { return IsShown(game_); }, 3000));
  CSyncMgr::GetInstance()->Send(kTabId, IPC_CMD_QUIT, "1");
  EXPECT_TRUE(Ends(kEndTimeoutMs));
}

TEST_F(GameHostProgramTest, ShippedProgramWithoutMainWindowOrTabShowsTheBoxAndEndsWithZero) {
  const std::wstring mainWindow = std::to_wstring(int(reinterpret_cast<INT_PTR>(main_.Get())));
  for (const std::wstring& line : {LaunchLine(nullptr), LaunchLine(reinterpret_cast<HWND>(INT_PTR(0x1234567))),
                                   std::wstring(), L" h=" + mainWindow + L"&p=0", L" h=" + mainWindow + L"&tid=0"}) {
    process_ = ludorax::testing::StartProcess(std::wstring(LUDORAX_BIN_DIR) + L"\\Fennimor.exe", line);
    ASSERT_TRUE(process_) << "error " << process_.error;
    HWND box = nullptr;
    ASSERT_TRUE(gamehost_test::PumpUntil([&] { return (box = FindMessageBox(process_.id)) != nullptr; },
                                         kStartTimeoutMs))
        << "no box for \"" << std::string(line.begin(), line.end()) << "\"";
    wchar_t text[64] = {};
    gamehost_test::PumpUntil([&] { return ::GetDlgItemTextW(box, 0xFFFF, text, 64) > 0; }, 3000);  // its text control
    EXPECT_STREQ(text, kInitFailedText);
    ::PostMessageW(box, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(Ends(kEndTimeoutMs));
    EXPECT_EQ(ludorax::testing::ExitCodeOf(process_.process.Get()), 0u);
  }
}

}  // namespace
