// The game host programs with their import hooks, run under the debugging interface so
// that their debugger output can be read, with the test playing the main program.
#include <gtest/gtest.h>

#include <string>

#include "shared/IpcCommands.h"
#include "shared/SyncMgr.h"
#include "tests/fixtures/DebugOutputCapture.h"
#include "tests/gamehost/GameHostTestSupport.h"
#include "tests/gamehost/HookTestModules.h"

using namespace ludorax;
using gamehost_test::ChannelMessage;
using ludorax::testing::DebugOutputCapture;

namespace {

constexpr int kTabId = 7;
constexpr DWORD kStartTimeoutMs = 30000;
constexpr DWORD kTraceTimeoutMs = 10000;
// The plug-in writes a buffer every 100 ms.
constexpr DWORD kBufferTimeoutMs = 5000;

class HookedProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gamehost_test::UseOwnChannelNames();
    ASSERT_TRUE(main_.Get());
    CSyncMgr::GetInstance()->Init(sync_.Get());
  }
  void TearDown() override {
    ::SetEnvironmentVariableW(kScriptedPluginVariable, nullptr);
    CSyncMgr::Destroy();
  }

  // Starts the program under the capture and takes its hello.
  void StartAndGreet(const std::wstring& program) {
    ASSERT_TRUE(capture_.Start(program, gamehost_test::LaunchLine(main_.Get(), kTabId)));
    std::optional<ChannelMessage> hello = sync_.Next(kStartTimeoutMs);
    ASSERT_TRUE(hello) << "no hello";
    ASSERT_EQ(hello->command, IPC_CMD_HELLO);
  }

  void Send(int command) { CSyncMgr::GetInstance()->Send(kTabId, command, "1"); }

  // The line of each text, in order, each after the one before and after `from`.
  void ExpectInOrder(const std::vector<std::string>& texts, size_t from) {
    size_t next = from;
    for (const std::string& text : texts) {
      const int line = capture_.WaitFor(text, kTraceTimeoutMs, next);
      ASSERT_GE(line, 0) << "no \"" << text << "\" after line " << next;
      next = size_t(line) + 1;
    }
  }

  void Close() {
    Send(IPC_CMD_CLOSE);
    EXPECT_TRUE(gamehost_test::PumpUntil([&] { return capture_.LiveProcesses().empty(); }, kTraceTimeoutMs));
  }

  gamehost_test::MainWindowStandIn main_;
  gamehost_test::SyncReceiver sync_;
  DebugOutputCapture capture_;
};

TEST_F(HookedProgramTest, ShippedProgramFindsEveryFunctionAndTracesMuteAndUnmute) {
  ASSERT_NO_FATAL_FAILURE(StartAndGreet(std::wstring(LUDORAX_BIN_DIR) + L"\\Fennimor.exe"));
  for (const int command : {IPC_CMD_MUTE, IPC_CMD_UNMUTE}) {
    const size_t from = capture_.Lines().size();
    Send(command);
    ExpectInOrder({"ToggleMute", "win7 sound", "SetMuteOfWin7"}, from);
  }
  for (const auto& line : capture_.Lines())
    EXPECT_EQ(line.text.find("impossible to find"), std::string::npos) << line.text;
  Close();
}

TEST_F(HookedProgramTest, PluginLoadedByAnImportedModuleWritesSilenceWhileMuted) {
  const std::wstring plugin = gamehost_test::BesideThisProgram(kWavePluginDll);
  ::SetEnvironmentVariableW(kScriptedPluginVariable, plugin.c_str());
  ASSERT_NO_FATAL_FAILURE(StartAndGreet(gamehost_test::BesideThisProgram(L"fennimor_scripted.exe")));
  ASSERT_GE(capture_.WaitFor(kWavePluginKept, kBufferTimeoutMs), 0) << "no buffer written";

  struct Step {
    int command;
    const char* expected;
    const char* other;
  };
  for (const Step& step : {Step{IPC_CMD_MUTE, kWavePluginZeroed, kWavePluginKept},
                           Step{IPC_CMD_UNMUTE, kWavePluginKept, kWavePluginZeroed}}) {
    const size_t from = capture_.Lines().size();
    Send(step.command);
    const int toggled = capture_.WaitFor("ToggleMute", kTraceTimeoutMs, from);
    ASSERT_GE(toggled, 0);
    // A buffer written while the flag changes may go either way; the next ones may not.
    const int first = capture_.WaitFor(step.expected, kBufferTimeoutMs, size_t(toggled) + 1);
    ASSERT_GE(first, 0) << step.expected;
    const int later = capture_.WaitFor("wave plugin:", kBufferTimeoutMs, size_t(first) + 1);
    ASSERT_GE(later, 0);
    EXPECT_EQ(capture_.Lines()[size_t(later)].text, step.expected);
  }
  Close();
}

}  // namespace
