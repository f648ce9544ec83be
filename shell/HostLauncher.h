// Starting the host process of a tab: Fennimor.exe for web pages and games, Trelka.exe for
// HTML5 games, each with the command line its host reads.
#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <string>

#include "shared/Holders.h"

namespace ludorax {

// The program and its parameters.
struct HostCommand {
  std::wstring program;
  std::wstring parameters;
};

// Where the game area is: the HTML5 host places its window there itself.
struct GameAreaPlacement {
  RECT gameRect{};   // configuration rectangle 2
  RECT client{};     // the main window's client area
  SIZE bottomBar{};  // configuration size 106
};

// The host command for a tab of `url`; nothing when the parameters would be longer than
// the hosts accept.
std::optional<HostCommand> BuildHostCommand(const std::wstring& programFolder, const std::wstring& url,
                                            HWND mainWindow, int tabId, bool select,
                                            const GameAreaPlacement& placement);

// A started host: only this process may greet on its tab's channel.
struct StartedHost {
  UniqueHandle process;
  DWORD processId = 0;
};

// Starts hosts; tests put their own in.
using HostStarter = std::function<std::optional<StartedHost>(const HostCommand&)>;

// ShellExecuteExW of the program with its parameters (no owner, default verb, shown, no
// error UI); nothing when it did not start.
std::optional<StartedHost> StartHostProcess(const HostCommand& command);

}  // namespace ludorax
