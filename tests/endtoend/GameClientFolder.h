// The client as it ships, with the game host's scripted build in place of Fennimor.exe
// (its pages "load" by fetching them), in the folder the build prepared; the test writes
// a config.xml whose portal is the local test server at `port`, and a window title of
// its own so that it finds its main window among others. Channel and instance names get
// a suffix of the test's, which the programs inherit. The user data folder starts and ends
// without user.xml: nobody has signed in on this machine.
#pragma once

#include "tests/fixtures/LocalTestServer.h"  // winsock2 before windows.h

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/fixtures/DebugOutputCapture.h"

namespace ludorax::endtoend {

// Generous: in a fresh Wine prefix the main window's first WebBrowser control takes its
// set-up on the UI thread.
inline constexpr DWORD kStartWaitMs = 60000;
inline constexpr DWORD kStepWaitMs = 30000;
// A host ends within one message, or at the watchdog's next wake-up (10 s).
inline constexpr DWORD kEndWaitMs = 15000;

// The command line of a start for game 12 on server 3.
inline constexpr wchar_t kGameLine[] = L"gid=12&sid=3";

// A portal reply with its content type.
testing::CannedReply PortalReply(const std::string& body, const char* contentType);

// Waits until `condition` holds, up to `timeoutMs`.
template <typename Condition>
bool Eventually(Condition condition, DWORD timeoutMs) {
  const ULONGLONG end = ::GetTickCount64() + timeoutMs;
  while (!condition()) {
    if (::GetTickCount64() > end) return false;
    ::Sleep(50);
  }
  return true;
}

// The folder the build prepared with the game host's scripted build as Fennimor.exe.
inline constexpr wchar_t kScriptedHostFolder[] = LUDORAX_BINARY_DIR L"\\tests\\endtoend";
// The folder with the programs as they ship, the real game host among them.
inline constexpr wchar_t kShippedFolder[] = LUDORAX_BINARY_DIR L"\\tests\\road";

class GameClientFolder {
 public:
  GameClientFolder(uint16_t portalPort, const std::wstring& title, const std::wstring& folder = kScriptedHostFolder);
  ~GameClientFolder();

  const std::wstring& Folder() const { return folder_; }
  std::wstring Program() const;
  const std::wstring& Title() const { return title_; }
  // The game area of the shipped configuration (rectangle 2) and its bottom bar (size 106).
  static RECT ConfiguredGameArea();
  static int ConfiguredBottomBar();

 private:
  std::wstring title_;
  std::wstring folder_;
};

// The main window of the client with that title, waiting up to `timeoutMs` for it.
HWND WaitForMainWindow(const std::wstring& title, DWORD timeoutMs);
// The first window of that class below `parent` (null: a top-level one) that belongs to
// `processId`.
HWND FindWindowOfProcess(HWND parent, const wchar_t* className, DWORD processId);
// The game host windows that are children of `mainWindow` and belong to `processId`.
HWND FindHostWindow(HWND mainWindow, DWORD processId);
// A line of the channel's send trace from `processId`: "Send from=<destination>" and
// "command:<n>".
bool IsSend(const testing::DebugOutputCapture::Line& line, DWORD processId, int destination, int command);
// Index of the first such send at or after `from`, or -1.
int FindSend(const std::vector<testing::DebugOutputCapture::Line>& lines, size_t from, DWORD processId,
             int destination, int command);

// The window's rectangle in the client coordinates of its parent.
RECT RectInParent(HWND child);

}  // namespace ludorax::endtoend
