// Helpers of the ipc tests: channel names of their own, the peer process, a window that
// receives WM_SYNC_RECV.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "shared/Holders.h"
#include "shared/PostedPayload.h"
#include "shared/SyncConstants.h"
#include "tests/ipc/IpcTestProtocol.h"

namespace ipc_test {

// Gives this process and the peers it starts channel object names that no other test run
// shares (they inherit the variable).
inline void UseOwnChannelNames() {
  std::wstring suffix = L"test" + std::to_wstring(::GetCurrentProcessId());
  ::SetEnvironmentVariableW(L"LUDORAX_IPC_SUFFIX", suffix.c_str());
}

inline std::wstring BesideThisProgram(const wchar_t* name) {
  wchar_t path[MAX_PATH] = {};
  ::GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring dir = path;
  return dir.substr(0, dir.find_last_of(L'\\') + 1) + name;
}

// Starts the peer listening on `channel`; the handle is the peer's process. The peer gets
// no console (so it holds none of the test's output open) and ends with this process.
inline ludorax::UniqueHandle StartPeer(int channel) {
  std::wstring line = L"\"" + BesideThisProgram(kPeerProgram) + L"\" " + std::to_wstring(channel) + L" " +
                      std::to_wstring(::GetCurrentProcessId());
  STARTUPINFOW si{};
  si.cb = sizeof(si);
  PROCESS_INFORMATION pi{};
  if (!::CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, DETACHED_PROCESS, nullptr, nullptr, &si, &pi))
    return {};
  ::CloseHandle(pi.hThread);
  return ludorax::UniqueHandle(pi.hProcess);
}

inline DWORD WaitForExit(HANDLE process, DWORD timeoutMs) {
  if (::WaitForSingleObject(process, timeoutMs) != WAIT_OBJECT_0) return DWORD(-1);
  DWORD code = DWORD(-1);
  ::GetExitCodeProcess(process, &code);
  return code;
}

struct SyncMessage {
  int command;
  std::string body;
};

// A message-only window standing in for the main window.
class SyncWindow {
 public:
  SyncWindow()
      : hwnd_(::CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr)) {}
  ~SyncWindow() { ::DestroyWindow(hwnd_); }
  SyncWindow(const SyncWindow&) = delete;
  SyncWindow& operator=(const SyncWindow&) = delete;
  HWND Get() const { return hwnd_; }

  // The next WM_SYNC_RECV, as the main window would take it; nothing after the timeout.
  std::optional<SyncMessage> Next(DWORD timeoutMs) {
    DWORD start = ::GetTickCount();
    for (;;) {
      MSG msg;
      if (::PeekMessageW(&msg, hwnd_, ludorax::WM_SYNC_RECV, ludorax::WM_SYNC_RECV, PM_REMOVE)) {
        auto body = ludorax::TakePostedPayload<char[]>(msg.lParam);
        if (!body) return SyncMessage{-1, "not a posted payload"};
        return SyncMessage{int(msg.wParam), body.get()};
      }
      DWORD elapsed = ::GetTickCount() - start;
      if (elapsed >= timeoutMs) return std::nullopt;
      ::MsgWaitForMultipleObjects(0, nullptr, FALSE, timeoutMs - elapsed, QS_POSTMESSAGE);
    }
  }

 private:
  HWND hwnd_;
};

}  // namespace ipc_test
