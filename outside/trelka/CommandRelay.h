// The channel's listener: on the receive thread it takes the commands meant for a game
// host and hands each, with its body, to the host window's thread.
#pragma once

#include <windows.h>

#include "shared/IMsgProcess.h"

namespace trelka {

class CommandRelay : public ludorax::IMsgProcess {
 public:
  explicit CommandRelay(HWND window) noexcept : window_(window) {}
  CommandRelay(const CommandRelay&) = delete;
  CommandRelay& operator=(const CommandRelay&) = delete;
  ~CommandRelay() = default;

  // Receive thread. Commands a host only sends, and numbers no side knows, are dropped.
  void OnMessage(int command, const char* body, int length) override;

  // True for the commands the main program sends to a host.
  static bool IsHostCommand(int command) noexcept;

 private:
  const HWND window_;
};

}  // namespace trelka
