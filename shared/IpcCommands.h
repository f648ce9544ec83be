// The commands of the channel between the main program and its game hosts, both
// directions. Bodies are ANSI text; numbers not listed here are ignored on both sides.
#pragma once

namespace ludorax {

enum IpcCommand : int {
  IPC_CMD_HELLO = 0,              // host to main: "%d,%d" tab id, game window handle
  IPC_CMD_NAVIGATE = 1,           // main to host: the URL
  IPC_CMD_SHOW = 2,               // main to host: "0" or "1"
  IPC_CMD_CLOSE = 3,              // main to host: "1"
  IPC_CMD_LAYOUT = 4,             // main to host: "%d;%d,%d,%d,%d" full screen; game area
  IPC_CMD_BROWSER_EVENT = 5,      // host to main: "%d;%s;%s" tab id, event name, value
  IPC_CMD_SHOW_QUIET = 6,         // main to host: as show, without taking the foreground
  IPC_CMD_ENABLE = 7,             // main to host: "0" or "1"
  IPC_CMD_NAVIGATE_COMPLETE = 8,  // host to main: "%d;%s" tab id, URL
  IPC_CMD_UNMUTE = 9,             // main to host: "1"
  IPC_CMD_MUTE = 10,              // main to host: "1" or empty
  IPC_CMD_PAGE_READY = 11,        // host to main: "%d" tab id
  IPC_CMD_GO_BACK = 12,           // main to host: "1"
  IPC_CMD_GO_FORWARD = 13,        // main to host: "1"
  IPC_CMD_REFRESH = 14,           // main to host: "1"
  IPC_CMD_QUIT = 15,              // main to host: "1"
};

}  // namespace ludorax
