#include "shell/MainWindow.h"

#include <windowsx.h>

#include <cstring>
#include <ctime>
#include <memory>

#include "accounts/UserSession.h"
#include "accounts/UserStore.h"
#include "shared/BoxStat.h"
#include "shared/BoxStatConstants.h"
#include "shared/ConfigIds.h"
#include "shared/ConfigXml.h"
#include "shared/HttpRequestMgr.h"
#include "shared/PostedPayload.h"
#include "shared/SetupConf.h"
#include "shell/BoxApp.h"
#include "shell/FrameLayout.h"
#include "shell/HandOver.h"
#include "shell/LastActionCode.h"
#include "shell/MainWindowMessages.h"
#include "shell/PageDom.h"
#include "shell/SciterEngine.h"
#include "shell/ShellConstants.h"
#include "shell/TrayIcon.h"

namespace ludorax {

namespace {
window* g_mainWindow = nullptr;  // UI thread only
}  // namespace

window::window() {
  g_mainWindow = this;
  const SIZE corners = CConfigXml::GetInstance().GetSize(kSizeCornerRounding);
  SetCornerRounding(corners.cx, corners.cy);
}

window::~window() {
  if (g_mainWindow == this) g_mainWindow = nullptr;
}

window* window::Main() { return g_mainWindow; }

void window::ShowMain(bool show, bool keepVisible) {
  HWND hwnd = Handle();
  if (!::IsWindow(hwnd) && shown_ == show) return;
  if (show) {
    ::ShowWindow(hwnd, SW_RESTORE);
    ::ShowWindow(hwnd, SW_SHOW);
    ::SetForegroundWindow(hwnd);
  } else {
    ::ShowWindow(hwnd, SW_MINIMIZE);
    if (!keepVisible) ::ShowWindow(hwnd, SW_HIDE);
  }
  shown_ = show;
  // Not yet: the first pop-up is shown or hidden with the window.
}

void window::SendToTray() {
  HWND hwnd = Handle();
  if (!::IsWindow(hwnd) && !shown_) return;
  ::ShowWindow(hwnd, SW_MINIMIZE);
  ::ShowWindow(hwnd, SW_HIDE);
  shown_ = false;
  // Not yet: the first pop-up is hidden with it.
}

int window::ShowLogin(bool withStatistic) {
  if (withStatistic) {
    SetLastActionCode(kActionLoginRequest);
    CBoxStat::GetInstance().PostClick(kClickShowLogin, 0, nullptr);
  }
  const UserSession& session = UserStore::Instance().Session();
  if (session.IsLoggedIn()) return 0;  // not while a login is going either
  ::PostMessageW(Handle(), WM_SHOW_LOGIN, 0, 0);
  return 1;
}

int window::ShowSetup() {
  // Not yet: pop-up type 0, modal, through the pop-up manager.
  return 0;
}

int window::ShowPlugin() {
  // Not yet: pop-up type 2, modal, through the pop-up manager.
  return 0;
}

void window::Logout(bool /*reopenLogin*/, bool /*forgetPassword*/) {
  // Not yet.
}

void window::OnAccountWindowClosed(int /*gameId*/, int /*serverId*/) {
  // Not yet.
}

void window::OnTimer(UINT_PTR /*id*/) {
  // Not yet.
}

void window::OnHotKey(UINT modifiers, UINT key) {
  // Not yet: ignored while the settings pop-up is open; the sound, full-screen and capture keys.
  const std::wstring name = CSetupConf::GetInstance()->GetHotKeyName(modifiers, key);
  if (name == kHotKeyBoss) ShowMain(!shown_, false);
}

int window::Minimize() {
  HWND hwnd = Handle();
  if (::IsWindow(hwnd) || shown_) {
    ::ShowWindow(hwnd, SW_MINIMIZE);
    shown_ = false;
  }
  return 0;
}

int window::ToggleMaximize() {
  HWND hwnd = Handle();
  maximised_ = !maximised_;
    if (maximised_) {
    SetPageClass(hwnd, "#btn_max", L"middle");
    ::GetWindowRect(hwnd, &normalRect_);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    ::GetMonitorInfoW(::MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT& work = monitor.rcWork;
    ::SetWindowPos(hwnd, nullptr, work.left, work.top, work.right - work.left, work.bottom - work.top, 0);
  } else {
    SetPageClass(hwnd, "#btn_max", L"max");
    ::SetWindowPos(hwnd, nullptr, normalRect_.left, normalRect_.top, normalRect_.right - normalRect_.left,
                   normalRect_.bottom - normalRect_.top, 0);
  }
  return 0;
}

void window::OnCreate() {
  HWND hwnd = Handle();
  ::GetWindowRect(hwnd, &normalRect_);
  UserStore& store = UserStore::Instance();
  store.Session().Logout();  // start without a session
  store.Session().SetNotifyWindow(hwnd);
  CSetupConf::GetInstance()->RegisterHotKeys(hwnd);
  SciterEngine().SciterSetOption(hwnd, ENGINE_OPTION_DEBUG_MODE, 1);
  SetBorder(kMainSizingBorder, kMainSizingBorder, kMainSizingBorder, kMainSizingBorder);
  LoadPage(kMainPageName);
  // Not yet: the channel, the home view and the home tab are created here.

  TrayIcon& tray = TrayIcon::Instance();
  tray.SetOwner(hwnd, WM_TRAY_NOTIFY);
  auto instance = reinterpret_cast<HINSTANCE>(::GetWindowLongPtrW(hwnd, GWLP_HINSTANCE));
  auto icon = static_cast<HICON>(::LoadImageW(instance, MAKEINTRESOURCEW(kMainIconId), IMAGE_ICON,
                                              ::GetSystemMetrics(SM_CXSMICON), ::GetSystemMetrics(SM_CYSMICON),
                                              LR_SHARED));
  icon_ = ::LoadIconW(instance, MAKEINTRESOURCEW(kMainIconId));
  tray.SetIcon(icon, CConfigXml::GetInstance().GetString(kStringMainTitle));

  StartLoginWorker();
  SetLastActionCode(kActionLoginStarted);
  if (!startReported_) {
    startReported_ = true;
    CBoxStat::GetInstance().Post(kStatStart, L"utime=" + std::to_wstring(SecondsSinceStart()) + L"&" +
                                                 CBoxApp::Instance()->GetFromSuffix());
    // Not yet: the plug-in repair engine's scan starts here.
  }
  // Not yet: timers 2 and 5.
}

void window::StartLoginWorker() {
  if (!loginWorker_) {
    UserStore& store = UserStore::Instance();
    loginWorker_ = std::make_unique<LoginWorker>(store.Session(), store, CConfigXml::GetInstance(),
                                                 HttpRequestMgr::GetInstance());
  }
  loginWorker_->Start(Handle(), CBoxApp::Instance()->Params(), true);
}

void window::OnShowLogin(LPARAM tip) {
  // Only a tip this process posted is read; any other lParam is not a pointer of ours.
  std::unique_ptr<char[]> text = TakePostedPayload<char[]>(tip);
  if (UserStore::Instance().Session().IsBusy()) return;
  ShowMain(true, false);
  // Not yet: the home pages load and the login window shows the tip.
}

int window::SecondsSinceStart() const {
  return static_cast<int>(::_time64(nullptr) - CBoxApp::Instance()->StartTime());
}

void window::StopServices() {
  if (servicesStopped_) return;  // the session's end, then the window's destruction
  servicesStopped_ = true;
  CBoxStat::GetInstance().SendNow(kStatQuit, L"utime=" + std::to_wstring(SecondsSinceStart()));
  TrayIcon::DestroyInstance();
  // The login worker uses the user store, which goes after the window.
  if (loginWorker_) loginWorker_->Join();
  CSetupConf::GetInstance()->Save();
}

bool window::on_script_call(const char* name, UINT argc, const EngineValue* /*argv*/, EngineValue* result) {
  int answer;
  if (argc == 0 && std::strcmp(name, "min") == 0) {
    answer = Minimize();
  } else if (argc == 0 && std::strcmp(name, "max") == 0) {
    answer = ToggleMaximize();
  } else if (argc == 0 && std::strcmp(name, "showLogin") == 0) {
    answer = ShowLogin(true);
  } else {
    return false;  // the main window answers no "debug"
  }
  SciterEngine().ValueIntDataSet(result, answer, ENGINE_VALUE_INT, 0);
  return true;
}

LRESULT window::OnCopyData(const COPYDATASTRUCT* data) {
  const auto line = ReadHandedOverLine(data);
  if (!line) return FALSE;
  ShowMain(true, false);
  CBoxApp::Instance()->ParseCommandLine(*line);
  if (!UserStore::Instance().Session().IsLoggedIn()) {
    StartLoginWorker();  // refused while one is running
  }
  // Not yet: with a logged-in user, the start URL opens in a tab and is cleared.
  return TRUE;
}

LRESULT window::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, bool* handled) {
  switch (message) {
    case WM_COPYDATA:
      *handled = true;
      return OnCopyData(reinterpret_cast<const COPYDATASTRUCT*>(lParam));
    case WM_CLOSE:
      SetLastActionCode(kActionCloseReceived);
      break;
    case WM_DESTROY:
      // The program ends with its main window; the engine and DefWindowProcW still see it.
      SetLastActionCode(kActionDestroyStarted);
      StopServices();
      SetLastActionCode(kActionDestroyEnded);
      ::PostQuitMessage(0);
      return 0;
    case WM_QUERYENDSESSION:
      // Answered by the engine and DefWindowProcW; the session may still go on, so nothing
      // is torn down until it really ends.
      SetLastActionCode(kActionEndSession);
      return 0;
    case WM_ENDSESSION:
      if (wParam) StopServices();
      return 0;
    case WM_LBUTTONDBLCLK: {
      BOOL engineHandled = FALSE;
      SciterEngine().SciterProcND(Handle(), message, wParam, lParam, &engineHandled);
      if (!engineHandled && DoubleClickTogglesMaximise(GET_Y_LPARAM(lParam), fullScreen_)) ToggleMaximize();
      *handled = true;
      return 1;
    }
    case WM_SIZE:
      if (!maximised_ && !fullScreen_) ::GetWindowRect(Handle(), &normalRect_);
      SetDragByBackground(!maximised_ && !fullScreen_);
      // Not yet: the tab strip, the home view, the home tab and the game hosts follow.
      break;
    case WM_GETICON:
      *handled = true;
      return reinterpret_cast<LRESULT>(icon_);
    case WM_HOTKEY:
      OnHotKey(LOWORD(lParam), HIWORD(lParam));
      break;
    case WM_ENABLE_MAIN:
      ::EnableWindow(Handle(), lParam != 0);
      if (lParam) ::SetWindowPos(Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_SHOWWINDOW);
      return 0;
    case WM_SHOW_MAIN:
      ShowMain(lParam == 1, false);
      return 0;
    case WM_SHOW_LOGIN:
      OnShowLogin(lParam);
      return 0;
    case WM_TRAY_NOTIFY:
      if (wParam == TrayIcon::Instance().IconId()) TrayIcon::Instance().OnNotify(lParam);
      return 0;
    case WM_SYSCOMMAND:
      if ((wParam & 0xFFF0) == SC_MINIMIZE) {
        *handled = true;
        return Minimize();
      }
      if ((wParam & 0xFFF0) == SC_RESTORE) {
        *handled = true;
        ShowMain(!shown_, false);
        return 0;
      }
      break;
    default:
      break;
  }
  return SciterBaseWnd::HandleMessage(message, wParam, lParam, handled);
}

}  // namespace ludorax
