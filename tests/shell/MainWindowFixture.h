// What the main window's tests share: the window made in this process with stand-in
// pop-ups, tabs placed without the tab strip, a game host's end of a channel, and what the
// window posted. The test program registers its local portal (TestPortal) once.
#pragma once

#include <gtest/gtest.h>

#include "tests/shell/TestPortal.h"  // winsock2 before windows.h

#include <algorithm>
#include <atomic>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "accounts/AccountRecords.h"
#include "accounts/UserSession.h"
#include "accounts/UserStore.h"
#include "component/AsyncMsgHandler.h"
#include "outside/ipc/IpcApi.h"
#include "shared/BrowserConstants.h"
#include "shared/IMsgProcess.h"
#include "shared/HttpConstants.h"
#include "shared/HttpParam.h"
#include "shared/HttpRequestMgr.h"
#include "shared/IpcCommands.h"
#include "shared/PDUHead.h"
#include "shared/PostedPayload.h"
#include "shared/SetupConf.h"
#include "shared/SyncConstants.h"
#include "shared/SystemHelpers.h"
#include "shared/TextHelpers.h"
#include "shell/BoxApp.h"
#include "shell/BoxWindowClass.h"
#include "shell/GamePlayClock.h"
#include "shell/LastActionCode.h"
#include "shell/MainWindow.h"
#include "shell/MainWindowMessages.h"
#include "shell/PageDom.h"
#include "shell/SciterEngine.h"
#include "shell/ShellConstants.h"
#include "shell/TrayIcon.h"
#include "tests/shared/MessagePump.h"
#include "tests/shell/PageProbe.h"
#include "tests/shell/PopupStandIn.h"

namespace ludorax {

// Places tabs in the window as if they had been opened, and picks the current one.
class MainWindowTestAccess {
 public:
  static std::vector<TabRecord>& Tabs(window& main) { return main.tabs_; }
  static void SetCurrentTab(window& main, int tabId) { main.currentTabId_ = tabId; }
  static TabRecord& AddHostTab(window& main, int tabId, int gameId, int serverId, int playStart) {
    TabRecord tab;
    tab.tabId = tabId;
    tab.gameId = gameId;
    tab.serverId = serverId;
    tab.playStart = playStart;
    tab.game = gameId != 0;
    main.tabs_.push_back(std::move(tab));
    return main.tabs_.back();
  }
  // The window's list of due reminders, made from these as a load makes it.
  static void SetReminders(window& main, const std::map<int, ServerReminder>& reminders) {
    main.reminders_.Rebuild(reminders);
  }
};

namespace {

using testing::CannedReply;
using testing::LocalTestServer;
using testing::PageAttribute;
using testing::PageText;
using testing::PageValue;
using testing::PumpFor;
using testing::PumpUntil;
using testing::WindowRectOf;

constexpr int kWidth = 900;
constexpr int kHeight = 600;
constexpr char kUserName[] = "Alice";
constexpr int64_t kTestUserId = 4242;
constexpr int64_t kTestGuestId = 4343;

inline LocalTestServer& Server() { return testing::PortalServer(); }

inline UserSession& Session() { return UserStore::Instance().Session(); }

// Handles this thread's messages for a while and records the ids of those posted to
// `window` (sent ones are handled inside the peek and not seen).
inline std::vector<UINT> PumpRecording(HWND window, const std::function<bool(const std::vector<UINT>&)>& done,
                                DWORD timeoutMs) {
  std::vector<UINT> seen;
  const DWORD start = ::GetTickCount();
  while (!done(seen) && ::GetTickCount() - start < timeoutMs) {
    ::MsgWaitForMultipleObjectsEx(0, nullptr, 10, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.hwnd == window) seen.push_back(msg.message);
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    }
  }
  return seen;
}

inline bool Contains(const std::vector<UINT>& ids, UINT id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

inline bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// The requests the server saw, as "path?query", in order.
inline std::vector<std::string> RequestTargets() {
  std::vector<std::string> targets;
  for (const auto& request : Server().Requests()) targets.push_back(request.target);
  return targets;
}

inline size_t IndexOf(const std::vector<std::string>& targets, const std::string& part) {
  for (size_t i = 0; i < targets.size(); ++i)
    if (targets[i].find(part) != std::string::npos) return i;
  return targets.size();
}

// A game host's end of its tab's channel, in this process: what the window sent it.
class HostChannel : private IMsgProcess {
 public:
  explicit HostChannel(int channel) : channel_(channel) { ::IpcOpen(channel); }
  ~HostChannel() { ::IpcClose(channel_); }
  HostChannel(const HostChannel&) = delete;
  HostChannel& operator=(const HostChannel&) = delete;

  // "command:body" of each message since the last call.
  std::vector<std::string> Take() {
    received_.clear();
    char block[ipc::kIpcReceiveBufferSize];
    int length = 0;
    while (::IpcReceive(channel_, block, &length)) DeliverPDUBlock(block, length, *this);
    return received_;
  }

 private:
  void OnMessage(int command, const char* body, int length) override {
    received_.push_back(std::to_string(command) + ":" + std::string(body, static_cast<size_t>(length)));
  }
  int channel_;
  std::vector<std::string> received_;
};

class MainWindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterBoxWindowClass(::GetModuleHandleW(nullptr), nullptr); }

  void SetUp() override {
    Server().ClearRequests();
    main_ = std::make_unique<window>();
    ASSERT_EQ(1, main_->CreateCentered(kWidth, kHeight, L"main window under test"));
    hwnd_ = main_->Handle();
    main_->ShowMain(true, false);
    // The silent login of the creation finds nobody and asks for the login window.
    ASSERT_TRUE(PumpUntil([] { return !Session().IsBusy(); }, 15000));
    PumpFor(200);
  }

  void TearDown() override {
    main_.reset();
    WaitForQueuedRequests();
    MSG m;
    while (::PeekMessageW(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
    UserStore& store = UserStore::Instance();
    store.Session().Logout();
    store.DeleteAccount(kTestUserId);
    store.RemoveGuest(kTestGuestId);
    store.Save();
    CBoxApp::Instance()->SetPendingLink(nullptr);
  }

  // A request that this test queued (a login's bind state, its ads) would otherwise reach
  // the server after the next test cleared its record. The manager performs its queue in
  // order, so once a marker posted now arrives, everything before it has.
  static void WaitForQueuedRequests() {
    const std::string marker = Server().BaseUrl() + "/test/queue-drained";
    HttpRequestMgr::GetInstance().Post(std::make_unique<HttpParam>(marker.c_str()));
    EXPECT_TRUE(PumpUntil([] { return !Server().RequestsFor("/test/queue-drained").empty(); }, 15000));
  }

  // Logs a portal user in as a login reply would.
  void LogIn(const std::string& extra = "") {
    const std::string data = "{\"user_id\":\"" + std::to_string(kTestUserId) + "\",\"token\":\"TK\",\"username\":\"" +
                             kUserName + "\",\"logintype\":1" + extra + "}";
    ASSERT_TRUE(Session().Login(true, true, data, 0, false));
  }

  const SavedAccount* SavedTestAccount() {
    for (const RememberedAccount& account : UserStore::Instance().SavedAccounts())
      if (account.record.userId == kTestUserId) return &account.record;
    return nullptr;
  }

  // Calls a page function of the window as its page would.
  bool Call(const char* name, const std::vector<std::wstring>& arguments, int* answer) {
    const SciterApiTable& engine = SciterEngine();
    std::vector<EngineValue> values(arguments.size());
    for (size_t i = 0; i < arguments.size(); ++i) {
      engine.ValueInit(&values[i]);
      engine.ValueStringDataSet(&values[i], arguments[i].c_str(), static_cast<UINT>(arguments[i].size()), 0);
    }
    EngineValue result;
    engine.ValueInit(&result);
    const bool handled =
        main_->on_script_call(name, static_cast<UINT>(values.size()), values.data(), &result);
    *answer = handled ? _wtoi(EngineValueText(result).c_str()) : -1;
    engine.ValueClear(&result);
    for (EngineValue& value : values) engine.ValueClear(&value);
    return handled;
  }

  // Pop-ups the window opens are stand-ins whose modal runs return at once: a real
  // setup or bind notice would wait in its modal loop for a user.
  ludorax::testing::StandInFactory popups_;
  std::unique_ptr<window> main_;
  HWND hwnd_ = nullptr;
};

}  // namespace
}  // namespace ludorax
