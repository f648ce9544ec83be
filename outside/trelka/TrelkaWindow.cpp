#include "outside/trelka/TrelkaWindow.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "accounts/SessionToken.h"
#include "outside/trelka/TrelkaConstants.h"
#include "shared/DebugTrace.h"
#include "shared/Holders.h"
#include "shared/IpcCommands.h"
#include "shared/PostedPayload.h"
#include "shared/SyncMgr.h"
#include "shared/TextHelpers.h"

namespace trelka {

using namespace ludorax;

namespace {

// A body's value: its leading decimal integer, 0 without one.
int LeadingInt(const std::string& body) { return static_cast<int>(std::strtol(body.c_str(), nullptr, 10)); }

}  // namespace

TrelkaWindow::TrelkaWindow(const TrelkaLaunch& launch, const GameAreaConfig& config)
    : launch_(launch), config_(config) {}

HWND TrelkaWindow::Create() {
  HWND window = WindowImpl::Create(launch_.mainWindow, &launch_.area, true);
  if (!window) return nullptr;
  ::SetTimer(window, kWatchdogTimerId, kWatchdogPeriodMs, nullptr);
  if (!launch_.hide) ::ShowWindow(window, SW_SHOW);
  return window;
}

void TrelkaWindow::SayHello() const {
  const int handle = static_cast<int>(reinterpret_cast<LONG_PTR>(hwnd_));
  Send(IPC_CMD_HELLO, std::to_string(launch_.tabId) + "," + std::to_string(handle));
}

void TrelkaWindow::Execute(int command, const std::string& body) {
  switch (command) {
    case IPC_CMD_NAVIGATE: {
      std::wstring url = AnsiToWide(body);
      if (url.empty()) return;
      history_.Navigate(std::move(url));
      ShowPage();
      return;
    }
    case IPC_CMD_SHOW:
    case IPC_CMD_SHOW_QUIET:
      SetVisible(LeadingInt(body) != 0, command == IPC_CMD_SHOW);
      return;
    case IPC_CMD_LAYOUT:
      // Only the full-screen flag counts; the area is the configured one.
      Layout(LeadingInt(body) == 1);
      return;
    case IPC_CMD_ENABLE:
      ::EnableWindow(hwnd_, LeadingInt(body) != 0);
      return;
    case IPC_CMD_MUTE:
      muted_ = true;
      return;
    case IPC_CMD_UNMUTE:
      muted_ = false;
      return;
    case IPC_CMD_GO_BACK:
      if (history_.GoBack()) ShowPage();
      return;
    case IPC_CMD_GO_FORWARD:
      if (history_.GoForward()) ShowPage();
      return;
    case IPC_CMD_REFRESH:
      if (!history_.Empty()) ShowPage();
      return;
    case IPC_CMD_CLOSE:
    case IPC_CMD_QUIT:
      ::DestroyWindow(hwnd_);
      return;
    default:
      return;
  }
}

void TrelkaWindow::ShowPage() {
  const std::wstring& url = history_.Current();
  shownUrl_ = StripSessionToken(url);
  ::SetWindowTextW(hwnd_, shownUrl_.c_str());
  ::InvalidateRect(hwnd_, nullptr, TRUE);
  // The main program keeps the URL as it sent it, token and all.
  const std::string tab = std::to_string(launch_.tabId);
  Send(IPC_CMD_NAVIGATE_COMPLETE, tab + ";" + WideToAnsi(url));
  Send(IPC_CMD_PAGE_READY, tab);
  ReportCommandState();
}

void TrelkaWindow::ReportCommandState() {
  const bool back = history_.CanGoBack();
  const bool forward = history_.CanGoForward();
  if (back == reportedBack_ && forward == reportedForward_) return;
  reportedBack_ = back;
  reportedForward_ = forward;
  Send(IPC_CMD_BROWSER_EVENT, std::to_string(launch_.tabId) + ";" + kCommandStateEvent + ";" +
                                  (back ? "1" : "0") + "," + (forward ? "1" : "0"));
}

void TrelkaWindow::SetVisible(bool visible, bool takeForeground) {
  ::ShowWindow(hwnd_, visible ? SW_SHOW : SW_HIDE);
  if (visible && takeForeground) ::SetForegroundWindow(hwnd_);
}

void TrelkaWindow::Layout(bool fullScreen) {
  RECT client{};
  if (!::GetClientRect(launch_.mainWindow, &client)) return;
  const LONG bottom = fullScreen ? client.bottom : client.bottom - config_.bottomBarHeight;
  const RECT& area = config_.area;
  const int width = std::max<LONG>(0, client.right - area.left - 1);
  const int height = std::max<LONG>(0, bottom - area.top);
  ::MoveWindow(hwnd_, area.left, area.top, width, height, TRUE);
}

void TrelkaWindow::Paint() {
  PaintDc paint(hwnd_);
  if (!paint.Get()) return;
  RECT client{};
  ::GetClientRect(hwnd_, &client);
  UniqueBrush background(::CreateSolidBrush(kPageBackground));
  ::FillRect(paint.Get(), &client, background.Get());
  if (shownUrl_.empty()) return;
  SelectedObject font(paint.Get(), ::GetStockObject(DEFAULT_GUI_FONT));
  ::SetBkMode(paint.Get(), TRANSPARENT);
  ::SetTextColor(paint.Get(), kPageText);
  RECT text = client;
  ::InflateRect(&text, -kPageMargin, -kPageMargin);
  ::DrawTextW(paint.Get(), shownUrl_.c_str(), int(shownUrl_.size()), &text,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
}

void TrelkaWindow::Send(int command, const std::string& body) const {
  CSyncMgr::GetInstance()->Send(command, body.c_str());
}

void TrelkaWindow::GetWindowClassInfo(WNDCLASSW* windowClass, DWORD*, DWORD*) {
  windowClass->lpszClassName = kWindowClassName;
}

bool TrelkaWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  switch (message) {
    case WM_TRELKA_COMMAND: {
      // Only bodies this process's relay posted; anything else is not a command.
      if (std::unique_ptr<std::string> body = TakePostedPayload<std::string>(lParam))
        Execute(static_cast<int>(wParam), *body);
      *result = 0;
      return true;
    }
    case WM_TIMER:
      if (wParam != kWatchdogTimerId) return false;
      if (!::IsWindow(launch_.mainWindow)) {
        TraceDebug(L"Trelka: the main window is gone; tab %d ends\n", launch_.tabId);
        ::DestroyWindow(hwnd_);
      }
      *result = 0;
      return true;
    case WM_ERASEBKGND:
      *result = 1;  // WM_PAINT covers the whole client area
      return true;
    case WM_PAINT:
      Paint();
      *result = 0;
      return true;
    case WM_DESTROY:
      ::KillTimer(hwnd_, kWatchdogTimerId);
      ::PostQuitMessage(kExitDone);
      return false;
    default:
      return false;
  }
}

}  // namespace trelka
