#include "gamehost/GameMainWnd.h"

#include <cstdio>
#include <cstring>
#include <utility>

#include "accounts/JsonFields.h"
#include "gamehost/AudioMute.h"
#include "gamehost/CrashValues.h"
#include "gamehost/GameIdJson.h"
#include "gamehost/ModuleManager.h"
#include "shared/BrowserConstants.h"
#include "shared/ConfigIds.h"
#include "shared/ConfigXml.h"
#include "shared/IpcCommands.h"
#include "shared/PostedPayload.h"
#include "shared/SyncMgr.h"
#include "shared/TextHelpers.h"

namespace ludorax {

namespace {

// "%d" and "%d,%d" bodies.
constexpr size_t kNumberBodySize = 20;

CSyncMgr& Channel() { return *CSyncMgr::GetInstance(); }

}  // namespace

CGameMainWnd::CGameMainWnd(module_manager& state) : state_(state) {}

CGameMainWnd::~CGameMainWnd() {
  // The teardown in WM_DESTROY joins the receive thread, which calls into this object.
  if (hwnd_ && ::IsWindow(hwnd_)) ::DestroyWindow(hwnd_);
}

HWND CGameMainWnd::PostTarget() const noexcept { return state_.gameWindow.load(); }

void CGameMainWnd::OnCreate() {
  wantedVisible_ = !state_.hide;
  if (!browser_) {
    browser_ = std::make_unique<Browser>();
    browser_->SetEventSink(this);
    RECT client{};
    ::GetClientRect(hwnd_, &client);
    if (HWND browserWindow = browser_->Create(hwnd_, &client, std::wstring(), state_.tabId, fill_))
      ::ShowWindow(browserWindow, SW_SHOW);
  }
  CSyncMgr& channel = Channel();
  channel.SetListener(this);
  channel.Init(state_.tabId);
  if (!helloSent_) {
    char body[kNumberBodySize];
    std::snprintf(body, sizeof body, "%d,%d", state_.tabId, static_cast<int>(reinterpret_cast<INT_PTR>(hwnd_)));
    channel.Send(IPC_CMD_HELLO, body);
    helloSent_ = true;
  }
}

LRESULT CGameMainWnd::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, bool* handled) {
  switch (message) {
    case WM_DESTROY:
      OnDestroyWindow();
      break;
    case WM_SIZE:
      if (fill_ && browser_ && browser_->GetHwnd() && ::IsWindow(browser_->GetHwnd())) {
        RECT client{};
        ::GetClientRect(hwnd_, &client);
        ::MoveWindow(browser_->GetHwnd(), 0, 0, client.right - client.left, client.bottom - client.top, TRUE);
      }
      break;
    case WM_TIMER:
      if (wParam == kPageReadyTimerId) OnPageReadyTimer();
      break;
    case WM_GAME_COMMAND:
      ExecuteCommand(static_cast<int>(wParam), lParam);
      FennimorBaseWnd::HandleMessage(message, wParam, lParam, handled);
      if (handled) *handled = true;
      return 0;
    case WM_GAME_REFRESH:
      if (browser_) browser_->Refresh();
      break;
    default:
      break;
  }
  return FennimorBaseWnd::HandleMessage(message, wParam, lParam, handled);
}

void CGameMainWnd::OnDestroyWindow() {
  // The receive thread is joined before this object can go away.
  CSyncMgr::GetInstance()->SetListener(nullptr);
  CSyncMgr::Destroy();
  if (browser_ && browser_->GetHwnd() && ::IsWindow(browser_->GetHwnd())) {
    browser_->SetEventSink(nullptr);
    browser_->DestroyWindow();
  }
  ::PostQuitMessage(0);
}

void CGameMainWnd::OnPageReadyTimer() {
  // Every firing reports, also after an earlier page-ready moment.
  ::KillTimer(hwnd_, kPageReadyTimerId);
  pageReady_ = true;
  if (wantedVisible_) ::ShowWindow(hwnd_, SW_SHOW);
  SendPageReady(browser_ ? browser_->GetId() : 0);
}

bool CGameMainWnd::OnPageReady(int browserId) {
  ::KillTimer(hwnd_, kPageReadyTimerId);
  if (pageReady_) return true;
  pageReady_ = true;
  if (wantedVisible_) ::ShowWindow(hwnd_, SW_SHOW);
  SendPageReady(browserId);
  return true;
}

void CGameMainWnd::SendPageReady(int browserId) {
  char body[kNumberBodySize];
  std::snprintf(body, sizeof body, "%d", browserId);
  Channel().Send(IPC_CMD_PAGE_READY, body);
}

void CGameMainWnd::OnMessage(int command, const char* body, int length) {
  const std::string text(body ? body : "", body && length > 0 ? size_t(length) : 0);
  const int value = json_fields::DecimalPrefix(text);
  const HWND window = PostTarget();
  switch (command) {
    case IPC_CMD_CLOSE:
    case IPC_CMD_QUIT:
      if (window) ::PostMessageW(window, WM_CLOSE, 0, 0);
      break;
    case IPC_CMD_UNMUTE:
      SetMuteFlag(false);
      ToggleMute();
      break;
    case IPC_CMD_MUTE:
      SetMuteFlag(true);
      ToggleMute();
      break;
    case IPC_CMD_NAVIGATE: {
      if (!window) break;  // no window to navigate yet
      auto copy = std::make_unique<char[]>(text.size() + 1);
      std::memcpy(copy.get(), text.c_str(), text.size() + 1);
      PostPayload(window, WM_GAME_COMMAND, WPARAM(command), std::move(copy));
      break;
    }
    case IPC_CMD_SHOW:
    case IPC_CMD_SHOW_QUIET:
    case IPC_CMD_ENABLE:
      if (window) ::PostMessageW(window, WM_GAME_COMMAND, WPARAM(command), LPARAM(value != 0));
      break;
    case IPC_CMD_LAYOUT:
      if (window) ::PostMessageW(window, WM_GAME_COMMAND, WPARAM(command), LPARAM(value == 1));
      break;
    case IPC_CMD_GO_BACK:
    case IPC_CMD_GO_FORWARD:
    case IPC_CMD_REFRESH:
      if (window) ::PostMessageW(window, WM_GAME_COMMAND, WPARAM(command), 0);
      break;
    default:
      break;  // the host's own commands and unknown numbers
  }
}

void CGameMainWnd::ExecuteCommand(int command, LPARAM value) {
  switch (command) {
    case IPC_CMD_NAVIGATE: {
      // Only a copy that our receive thread posted; anything else is not ours to free.
      std::unique_ptr<char[]> url = TakePostedPayload<char[]>(value);
      if (!url) return;
      const std::wstring wideUrl = AnsiToWide(url.get());
      if (browser_) browser_->Navigate(wideUrl);
      ::SetTimer(hwnd_, kPageReadyTimerId, kPageReadyTimeoutMs, nullptr);
      SetCrashGameUrl(wideUrl);
      break;
    }
    case IPC_CMD_SHOW:
    case IPC_CMD_SHOW_QUIET:
      wantedVisible_ = value == 1;
      ShowIfWanted(command == IPC_CMD_SHOW);
      break;
    case IPC_CMD_LAYOUT:
      Layout(value == 1);
      break;
    case IPC_CMD_ENABLE:
      ::EnableWindow(hwnd_, value == 1);
      break;
    case IPC_CMD_GO_BACK:
      if (browser_) browser_->GoBack();
      break;
    case IPC_CMD_GO_FORWARD:
      if (browser_) browser_->GoForward();
      break;
    case IPC_CMD_REFRESH:
      if (browser_) browser_->Refresh();
      break;
    default:
      break;
  }
}

void CGameMainWnd::ShowIfWanted(bool takeForeground) {
  // Until the page is ready the window stays hidden; the page-ready moment shows it.
  if (wantedVisible_ && pageReady_) {
    ::ShowWindow(hwnd_, SW_SHOW);
    if (takeForeground) ::SetForegroundWindow(hwnd_);
  } else {
    ::ShowWindow(hwnd_, SW_HIDE);
  }
}

void CGameMainWnd::Layout(bool fullScreen) {
  const CConfigXml& config = CConfigXml::GetInstance();
  const RECT area = config.GetRect(kRectGameArea);
  RECT client{};
  ::GetClientRect(state_.parentWindow, &client);
  LONG bottom = client.bottom;
  if (!fullScreen) bottom -= config.GetSize(kSizeBelowGameArea).cy;
  ::MoveWindow(hwnd_, area.left, area.top, client.right - area.left - 1, bottom - area.top, TRUE);
}

void CGameMainWnd::OnBrowserEvent(int browserId, const wchar_t* name, const wchar_t* value) {
  const std::wstring eventName = name ? name : L"";
  const std::wstring eventValue = value ? value : L"";
  if (eventName == kEventDocumentComplete) {
    OnPageReady(browserId);
    return;
  }
  if (eventName == kEventNavigateComplete) {
    // The URL goes whole; one too long for the channel is refused by the channel.
    const std::string body = std::to_string(browserId) + ";" + WideToAnsi(eventValue);
    Channel().Send(IPC_CMD_NAVIGATE_COMPLETE, body.c_str());
    return;
  }
  if (eventName == kEventSetGameId) {
    OnPageReady(browserId);
    int gameId = 0;
    int serverId = 0;
    if (ParseGameIdJson(WideToAnsi(eventValue), &gameId, &serverId)) SetCrashGameId(gameId);
    SendBrowserEvent(browserId, kEventTitleIconChange, browser_ ? browser_->GetFavIconUrl() : std::wstring());
  }
  SendBrowserEvent(browserId, eventName, eventValue);
}

void CGameMainWnd::SendBrowserEvent(int browserId, const std::wstring& name, const std::wstring& value) {
  const std::wstring body = std::to_wstring(browserId) + L";" + name + L";" + value;
  Channel().Send(IPC_CMD_BROWSER_EVENT, WideToAnsi(body).c_str());
}

}  // namespace ludorax
