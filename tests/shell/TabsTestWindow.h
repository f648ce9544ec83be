// The main window for the tab tests: the real window with only the creation steps the tabs
// need (the page, the channel, the home views), the channel's messages handed to its tab
// side as the frame hands them, and the page events, login requests and guest requests it
// posts to itself recorded instead of acted on. Also: reading a channel of this process,
// reading the page back, and a logged-in session.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accounts/UserSession.h"
#include "accounts/UserStore.h"
#include "outside/ipc/IpcApi.h"
#include "shared/BrowserConstants.h"
#include "shared/BrowserEventMsg.h"
#include "shared/IMsgProcess.h"
#include "shared/PDUHead.h"
#include "shared/PostedPayload.h"
#include "shared/SyncConstants.h"
#include "shared/SyncMgr.h"
#include "shell/MainWindow.h"
#include "shell/MainWindowMessages.h"
#include "shell/PageDom.h"
#include "shell/SciterEngine.h"
#include "shell/ShellConstants.h"
#include "tests/shared/MessagePump.h"

namespace ludorax::tabs_test {

// The designed size of the test configuration: the strip holds 400 px of tabs.
inline constexpr int kWindowWidth = 1000;
inline constexpr int kWindowHeight = 640;

class TabsTestWindow : public window {
 public:
  void OnCreate() override {
    LoadPage(kMainPageName);
    CSyncMgr::GetInstance()->Init(Handle());
    CreateHomeViews();
  }
  // Only the timer of the tabs area runs here.
  void OnTimer(UINT_PTR id) override {
    if (id == kTimerClosingHosts) window::OnTimer(id);
  }
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, bool* handled) override {
    switch (message) {
      case WM_SYNC_RECV:
        if (auto body = TakePostedPayload<char[]>(lParam)) OnSyncMessage(static_cast<int>(wParam), body.get());
        *handled = true;
        return 0;
      case WM_BROWSER_EVENT:
        if (auto event = TakeBrowserEvent(wParam)) events.push_back(*event);
        *handled = true;
        return 0;
      case WM_SHOW_LOGIN:
        ++loginRequests;
        *handled = true;
        return 0;
      case WM_SHOW_GUESTREG:
        guestRequests.push_back({static_cast<int>(wParam), static_cast<int>(lParam)});
        *handled = true;
        return 0;
      case WM_DESTROY:
        return SciterWindowBase::HandleMessage(message, wParam, lParam, handled);
      default:
        return window::HandleMessage(message, wParam, lParam, handled);
    }
  }

  std::vector<BrowserEventMsg> events;
  int loginRequests = 0;
  std::vector<std::pair<int, int>> guestRequests;
};

// Channel objects that no other test run shares; the hosts this process starts inherit it.
inline void UseOwnChannelNames() {
  const std::wstring suffix = L"tabs" + std::to_wstring(::GetCurrentProcessId());
  ::SetEnvironmentVariableW(L"LUDORAX_IPC_SUFFIX", suffix.c_str());
}

// Logs a user in (no guest) or out; the session tells no window.
inline void LogIn() {
  UserSession& session = UserStore::Instance().Session();
  session.SetNotifyWindow(nullptr);
  ASSERT_TRUE(session.Login(false, false, R"({"user_id":"77","token":"tok77","username":"tester"})", 0, false));
}
inline void LogOut() { UserStore::Instance().Session().Logout(); }

// One message read from a channel that this process opened.
struct ChannelMessage {
  int command;
  std::string body;
  bool operator==(const ChannelMessage&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const ChannelMessage& m) {
  return out << m.command << "|" << m.body;
}

// Stands in for a host's end of a channel: this process opens the channel and reads what
// the main window sends there.
class ChannelReader : private IMsgProcess {
 public:
  explicit ChannelReader(int channel) : channel_(channel) { IpcOpen(channel_); }
  ~ChannelReader() { IpcClose(channel_); }
  ChannelReader(const ChannelReader&) = delete;
  ChannelReader& operator=(const ChannelReader&) = delete;

  // Everything queued now.
  std::vector<ChannelMessage> Take() {
    got_.clear();
    std::string buffer(ipc::kIpcReceiveBufferSize, '\0');
    int length = 0;
    while (IpcReceive(channel_, buffer.data(), &length)) DeliverPDUBlock(buffer.data(), length, *this);
    return got_;
  }

 private:
  void OnMessage(int command, const char* body, int length) override {
    got_.push_back({command, std::string(body, static_cast<size_t>(length))});
  }
  int channel_;
  std::vector<ChannelMessage> got_;
};

inline void CALLBACK ReceiveText(const wchar_t* text, UINT length, void* param) {
  static_cast<std::wstring*>(param)->assign(text, length);
}

inline std::wstring Attribute(HWND window, const std::string& selector, const char* name) {
  std::wstring value;
  if (ElementHandle element = FindPageElement(window, selector.c_str())) {
    SciterEngine().SciterGetAttributeByNameCB(element, name, ReceiveText, &value);
  }
  return value;
}

inline std::wstring Text(HWND window, const std::string& selector) {
  std::wstring value;
  if (ElementHandle element = FindPageElement(window, selector.c_str())) {
    SciterEngine().SciterGetElementTextCB(element, ReceiveText, &value);
  }
  return value;
}

inline bool Exists(HWND window, const std::string& selector) {
  return FindPageElement(window, selector.c_str()) != nullptr;
}

}  // namespace ludorax::tabs_test
