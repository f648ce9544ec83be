// What the game host tests share (beside the ipc tests' channel names of their own and
// program paths): a stand-in for the main window and the main program's end of the channel.
#pragma once

#include <windows.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>

#include "shared/Holders.h"
#include "shared/IMsgProcess.h"
#include "shared/SyncDll.h"
#include "tests/ipc/IpcTestSupport.h"  // UseOwnChannelNames, BesideThisProgram

namespace gamehost_test {

using ipc_test::BesideThisProgram;
using ipc_test::UseOwnChannelNames;

// Runs the thread's queued messages for `waitMs` (at least once), or until `done` holds.
void PumpMessages(DWORD waitMs);
bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs);

// A visible top-level window standing in for the main window (the game window's parent).
class MainWindowStandIn {
 public:
  MainWindowStandIn();
  ~MainWindowStandIn();
  MainWindowStandIn(const MainWindowStandIn&) = delete;
  MainWindowStandIn& operator=(const MainWindowStandIn&) = delete;
  HWND Get() const noexcept { return hwnd_; }
  void Destroy();

 private:
  HWND hwnd_ = nullptr;
};

struct ChannelMessage {
  int command = -1;
  std::string body;
  bool operator==(const ChannelMessage&) const = default;
};

inline void PrintTo(const ChannelMessage& message, std::ostream* out) {
  *out << "{" << message.command << ", \"" << message.body << "\"}";
}

// The main program's end for a game window in this process: listens on channel 0 (with
// the channel client alone, since the host in this process owns the process's manager)
// and sends to the host's channel.
class MainChannel : public ludorax::IMsgProcess {
 public:
  MainChannel();
  ~MainChannel();
  void OnMessage(int command, const char* body, int length) override;
  // The next message, pumping this thread's messages meanwhile; nothing after the timeout.
  std::optional<ChannelMessage> Next(DWORD timeoutMs = 5000);
  // True when nothing arrives for `waitMs`.
  bool Quiet(DWORD waitMs = 300);
  // False when the host's channel is not open.
  bool Send(int channel, int command, const char* body);

 private:
  std::mutex lock_;
  std::deque<ChannelMessage> inbox_;
  ludorax::CSyncDll channel_{*this};
};

// A message-only window that takes WM_SYNC_RECV as the main window does, for tests that
// play the main program to a host in another process.
class SyncReceiver {
 public:
  SyncReceiver();
  ~SyncReceiver();
  SyncReceiver(const SyncReceiver&) = delete;
  SyncReceiver& operator=(const SyncReceiver&) = delete;
  HWND Get() const { return hwnd_; }
  // The next message, pumping this thread's messages meanwhile; nothing after the timeout.
  std::optional<ChannelMessage> Next(DWORD timeoutMs = 10000);

 private:
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  HWND hwnd_ = nullptr;
  std::deque<ChannelMessage> inbox_;
};

// The game host's command line for a tab of the main window `parent`.
std::wstring LaunchLine(HWND parent, int tabId, const wchar_t* extra = L"");

}  // namespace gamehost_test
