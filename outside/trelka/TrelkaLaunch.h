// The command line the main program starts Trelka.exe with:
//   " --h=%d --tid=%d --p=%d --r=%d,%d,%d,%d" and, for a background tab, " --hide=1"
// (main window, tab id, p, the game area in the main window's client coordinates).
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace trelka {

struct TrelkaLaunch {
  HWND mainWindow = nullptr;
  int tabId = 0;  // also the channel this host listens on
  int p = 0;      // kept; nothing depends on it
  RECT area{};
  bool hide = false;
};

struct LaunchParse {
  bool ok = false;
  TrelkaLaunch launch;
  std::wstring error;  // why the line was refused, for the debugger trace
};

// Reads the line. h, tid and r are required, h non-zero, tid above 0 (channel 0 is the
// main program's), r four integers; p and hide are optional. Every number must be a
// whole decimal integer. Unknown tokens are ignored; a key given twice takes the later
// value. Whether h is a window is the caller's test.
LaunchParse ParseTrelkaCommandLine(std::wstring_view line);

}  // namespace trelka
