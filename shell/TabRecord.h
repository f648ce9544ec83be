// One tab of the main window's game area, kept in strip order (the home tab first).
// UI thread only.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>

#include "shared/Browser.h"
#include "shared/Holders.h"

namespace ludorax {

// The toolbar layouts a tab can ask for ("#features"' first three children).
inline constexpr int kToolbarLayoutGame = 1;
inline constexpr int kToolbarLayoutWeb = 2;
inline constexpr int kToolbarLayoutDefault = 3;

struct TabRecord {
  int64_t smallUid = 0;    // "small_uid" of a game URL; part of the game identity
  int tabId = 0;           // unique per run; also its host's channel
  int toolbarLayout = kToolbarLayoutDefault;
  int gameId = 0;
  int serverId = 0;
  int playStart = 0;       // seconds (low 32 bits) when the page announced its game; 0 = none
  int bindDelay = 0;       // seconds of play before a guest is asked to bind
  bool muted = false;      // the mute state last sent to the host
  bool canGoForward = false;
  bool canGoBack = false;
  bool game = false;
  bool pageReady = false;
  std::wstring url;         // opened, with the session token
  std::wstring currentUrl;  // last reported by the host
  std::unique_ptr<Browser> browser;  // the in-process view (home tab only); null for a host tab
  // The host process started for this tab: only its windows may greet on the tab's channel.
  DWORD hostProcessId = 0;
  UniqueHandle hostProcess;
  // Its host greeted from a window of that process: only then does the channel speak for it.
  bool helloAccepted = false;
  // A URL selected before the hello: the hello's answer opens it (the host's channel is not
  // open before then, and what is sent to it meanwhile is lost).
  std::wstring navigateOnHello;

  bool IsHostTab() const { return browser == nullptr; }
  // Its host process runs: it was started and has not ended (killed, crashed or closed).
  bool HostRunning() const { return hostProcess && ::WaitForSingleObject(hostProcess.Get(), 0) == WAIT_TIMEOUT; }
};

}  // namespace ludorax
