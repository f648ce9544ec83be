// Reading what game hosts send the main program on its channel. Bodies are ANSI text from
// another process: each reader takes only the form it expects and refuses the rest.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace ludorax {

// IPC_CMD_HELLO "%d,%d": the tab id and the host's window.
struct HostHello {
  int tabId = 0;
  HWND window = nullptr;
};
std::optional<HostHello> ParseHostHello(const char* body);

// IPC_CMD_BROWSER_EVENT "%d;%s;%s": id, event name, and everything after the second ";"
// (empty when there is none), converted to wide.
struct HostPageEvent {
  int tabId = 0;
  std::wstring name;
  std::wstring value;
};
std::optional<HostPageEvent> ParseHostPageEvent(const char* body);

// IPC_CMD_NAVIGATE_COMPLETE "%d;%s": the id and the URL (which may itself hold ";").
struct HostNavigation {
  int tabId = 0;
  std::wstring url;
};
std::optional<HostNavigation> ParseHostNavigation(const char* body);

// IPC_CMD_PAGE_READY "%d".
std::optional<int> ParseHostPageReady(const char* body);

// True when `window` is a window of the process `processId`.
bool WindowBelongsToProcess(HWND window, DWORD processId);

}  // namespace ludorax
