#include "shell/MainWindow.h"

#include <windowsx.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <memory>

#include "accounts/PluginRepair.h"
#include "accounts/UserSession.h"
#include "accounts/UserStore.h"
#include "component/WorkFlowDispatch.h"
#include "shared/BoxStat.h"
#include "shared/BoxStatConstants.h"
#include "shared/BrowserConstants.h"
#include "shared/BrowserEventMsg.h"
#include "shared/ConfigIds.h"
#include "shared/ConfigXml.h"
#include "shared/DebugTrace.h"
#include "shared/HttpConstants.h"
#include "shared/HttpParam.h"
#include "shared/HttpRequest.h"
#include "shared/HttpAsynNotice.h"
#include "shared/HttpRequestMgr.h"
#include "shared/PostedPayload.h"
#include "shared/SetupConf.h"
#include "shared/SyncConstants.h"
#include "shared/SyncMgr.h"
#include "shared/SystemHelpers.h"
#include "shared/TextHelpers.h"
#include "shell/AdLinks.h"
#include "shell/BoxApp.h"
#include "shell/FrameLayout.h"
#include "shell/GamePlayClock.h"
#include "shell/HandOver.h"
#include "shell/LastActionCode.h"
#include "shell/LoginWindow.h"
#include "shell/MainPageArguments.h"
#include "shell/MainWindowMessages.h"
#include "shell/PageDom.h"
#include "shell/PagePopups.h"
#include "shell/PendingUpdate.h"
#include "shell/PopupManager.h"
#include "shell/SciterEngine.h"
#include "shell/SciterPopMenu.h"
#include "shell/ShellConstants.h"
#include "shell/TrayIcon.h"
#include "shell/UpdateOffer.h"

namespace ludorax {

namespace {

window* g_mainWindow = nullptr;  // UI thread only

UserSession& Session() { return UserStore::Instance().Session(); }

// The settings pop-up (type 0) swallows the hotkeys while it is open.
bool SettingsPopupOpen() { return PopupManager::Instance().Find(kPopupSettings, false) != nullptr; }

}  // namespace

window::window() {
  g_mainWindow = this;
  const CConfigXml& config = CConfigXml::GetInstance();
  designedSize_ = config.GetSize(kSizeMainWindow);  // the size the configured rectangles assume
  const SIZE corners = config.GetSize(kSizeCornerRounding);
  SetCornerRounding(corners.cx, corners.cy);
  // The page commands reach the pop-ups through the manager.
  SetPagePopups(&PopupManager::Instance());
}

window::~window() {
  // A window still alive here (a start-up that failed half way, a test) ends as the
  // program's window does, while this object can still handle its WM_DESTROY.
  HWND hwnd = Handle();
  if (::IsWindow(hwnd) &&
      ::GetWindowLongPtrW(hwnd, GWLP_USERDATA) == reinterpret_cast<LONG_PTR>(static_cast<WindowBaseMessage*>(this)))
    ::DestroyWindow(hwnd);
  TrayIcon::DestroyInstance();
  if (GetPagePopups() == &PopupManager::Instance()) SetPagePopups(nullptr);
  if (g_mainWindow == this) g_mainWindow = nullptr;
}

window* window::Main() { return g_mainWindow; }

// ---- Frame operations ----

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
  PopupManager::Instance().ShowFirst(show);
}

void window::SendToTray() {
  HWND hwnd = Handle();
  if (!::IsWindow(hwnd) && !shown_) return;
  ::ShowWindow(hwnd, SW_MINIMIZE);
  ::ShowWindow(hwnd, SW_HIDE);
  shown_ = false;
  PopupManager::Instance().ShowFirst(false);
}

int window::ShowLogin(bool withStatistic) {
  if (withStatistic) {
    SetLastActionCode(kActionLoginRequest);
    CBoxStat::GetInstance().PostClick(kClickShowLogin, 0, nullptr);
  }
  if (Session().IsLoggedIn()) return 0;  // not logged in includes a login that is going
  ::PostMessageW(Handle(), WM_SHOW_LOGIN, 0, 0);
  return 1;
}

int window::ShowSetup() {
  PopupManager::Instance().ShowModal(kPopupSettings);
  return 0;
}

int window::ShowPlugin() {
  PopupManager::Instance().ShowModal(kPopupUpdate);
  return 0;
}

void window::Logout(bool reopenLogin, bool forgetPassword) {
  UserSession& session = Session();
  if (forgetPassword) session.ForgetPassword();
  PopupManager::Instance().CloseType(kPopupAnyType, true);
  CloseAllTabs(false);
  session.Logout();
  OnLoginChanged(true);
  if (reopenLogin) ::PostMessageW(Handle(), WM_SHOW_LOGIN, 1, 0);
}

void window::OnAccountWindowClosed(int gameId, int serverId) {
  UserSession& session = Session();
  if (session.IsGuest()) {
    // The next binding prompt comes one guest timeout from now.
    const int now = PlayClockNow();
    for (TabRecord& tab : tabs_) {
      if (tab.gameId == gameId && tab.serverId == serverId) {
        tab.bindDelay = session.GuestTimeout() + (now - tab.playStart);
        break;
      }
    }
    return;
  }
  ::KillTimer(Handle(), kTimerGuestBind);
  // Not logged in includes a login that is going: the login worker then has the session.
  if (!session.IsLoggedIn() && !session.IsBusy() && session.Guest().userId == 0 && gameId > 0 && serverId > 0) {
    session.GuestLogin();
    UpdateUserUi(false);
  }
}

int window::Minimize() {
  HWND hwnd = Handle();
  if (::IsWindow(hwnd) || shown_) {
    ::ShowWindow(hwnd, SW_MINIMIZE);
    shown_ = false;
    PopupManager::Instance().ShowFirst(false);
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

// ---- Creation ----

void window::OnCreate() {
  HWND hwnd = Handle();
  ::GetWindowRect(hwnd, &normalRect_);
  SetClickToolForwarder([](const EngineValue& argument) { return ClickToolForwarder(argument) ? 1 : 0; });
  if (!pluginInstalled_) {
    SetPluginRepair([](int pluginId) { return CPluginPepair::Instance().IsInstalled(pluginId); },
                    [hwnd](int pluginId) { CPluginPepair::Instance().QueueRepair(pluginId, hwnd, WM_PLUGIN_REPAIRED); });
  }

  UserStore& store = UserStore::Instance();
  store.Session().Logout();  // start without a session
  store.Session().SetNotifyWindow(hwnd);
  CSetupConf::GetInstance()->RegisterHotKeys(hwnd);
  SciterEngine().SciterSetOption(hwnd, ENGINE_OPTION_DEBUG_MODE, 1);
  SetBorder(kMainSizingBorder, kMainSizingBorder, kMainSizingBorder, kMainSizingBorder);
  LoadPage(kMainPageName);

  // Game hosts talk to this window on channel 0.
  CSyncMgr::GetInstance()->Init(hwnd);
  // The two browser controls are not needed for the first paint: a timer creates them after
  // it, unless something that needs them (a login's result, a handed-over line, a page
  // function) comes first and creates them then, so the home tab is always the first tab.
  ::SetTimer(hwnd, kTimerHomeViews, 0, nullptr);
  SetLastActionCode(kActionHomeViewCreated);

  // Shared resource icon: the system keeps it, nothing to destroy.
  icon_ = ::LoadIconW(reinterpret_cast<HINSTANCE>(::GetWindowLongPtrW(hwnd, GWLP_HINSTANCE)),
                      MAKEINTRESOURCEW(kMainIconId));
  // The icon's thread and the shell's call are not needed for the first paint: a timer's
  // message is the last kind the loop takes, after the window's paint.
  ::SetTimer(hwnd, kTimerTrayIcon, 0, nullptr);

  StartLoginWorker(true);
  SetLastActionCode(kActionLoginStarted);
  if (!startReported_) {
    startReported_ = true;
    CBoxStat::GetInstance().Post(kStatStart, L"utime=" + std::to_wstring(SecondsSinceStart()) + L"&" +
                                                 CBoxApp::Instance()->GetFromSuffix());
    CPluginPepair::Instance().Scan();
  }
  ::SetTimer(hwnd, kTimerShortcutOffer, kTimerSecondMs, nullptr);
  ::SetTimer(hwnd, kTimerPluginRepair, kTimerPluginRepairMs, nullptr);
}

void window::StartLoginWorker(bool withRequests) {
  if (!loginWorker_) {
    UserStore& store = UserStore::Instance();
    loginWorker_ = std::make_unique<LoginWorker>(store.Session(), store, CConfigXml::GetInstance(),
                                                 HttpRequestMgr::GetInstance());
  }
  // Refused while a run is going: two logins never run at once.
  loginWorker_->Start(Handle(), CBoxApp::Instance()->Params(), withRequests);
}

int window::SecondsSinceStart() const {
  return static_cast<int>(::_time64(nullptr) - CBoxApp::Instance()->StartTime());
}

// ---- Timers and hotkeys ----

void window::OnTimer(UINT_PTR id) {
  switch (id) {
    case kTimerReminders:
      OnRemindersTimer();
      break;
    case kTimerShortcutOffer:
      OnShortcutTimer();
      break;
    case kTimerGuestBind:
      OnGuestBindTimer();
      break;
    case kTimerBottomAd:
      RotateBottomAd();
      break;
    case kTimerPluginRepair:
      ::KillTimer(Handle(), kTimerPluginRepair);
      CPluginPepair::Instance().RepairAll();
      break;
    case kTimerAdSchedule:
      StepAdSchedule();
      break;
    case kTimerBindTip:
      ::KillTimer(Handle(), kTimerBindTip);
      ::PostMessageW(Handle(), WM_SHOW_BIND_TIP, 0, 0);
      break;
    case kTimerClosingHosts:
      OnClosingHostsTimer();
      break;
    case kTimerTrayIcon:
      ::KillTimer(Handle(), kTimerTrayIcon);
      AddTrayIcon();
      break;
    case kTimerHomeViews:
      ::KillTimer(Handle(), kTimerHomeViews);
      CreateHomeViews();
      break;
    default:
      break;
  }
}

void window::AddTrayIcon() {
  HWND hwnd = Handle();
  TrayIcon& tray = TrayIcon::Instance();
  tray.SetOwner(hwnd, WM_TRAY_NOTIFY);
  auto instance = reinterpret_cast<HINSTANCE>(::GetWindowLongPtrW(hwnd, GWLP_HINSTANCE));
  // Shared resource icon: the system keeps it, nothing to destroy.
  auto trayIcon = static_cast<HICON>(::LoadImageW(instance, MAKEINTRESOURCEW(kMainIconId), IMAGE_ICON,
                                                  ::GetSystemMetrics(SM_CXSMICON),
                                                  ::GetSystemMetrics(SM_CYSMICON), LR_SHARED));
  tray.SetIcon(trayIcon, CConfigXml::GetInstance().GetString(kStringMainTitle));
}

void window::OnShortcutTimer() {
  const int now = PlayClockNow();
  for (TabRecord& tab : tabs_) {
    if (!ShortcutOfferDue(tab, now)) continue;
    RequestShortcut(tab.gameId, tab.serverId);
    tab.playStart = 0;  // offered once
  }
}

void window::OnGuestBindTimer() {
  if (!Session().IsGuest()) return;
  if (const TabRecord* tab = FirstTabDueForBinding(tabs_, PlayClockNow())) {
    ::PostMessageW(Handle(), WM_SHOW_GUESTREG, static_cast<WPARAM>(tab->gameId), tab->serverId);
  }
}

void window::OnHotKey(UINT modifiers, UINT key) {
  if (SettingsPopupOpen()) return;
  const std::wstring name = CSetupConf::GetInstance()->GetHotKeyName(modifiers, key);
  if (name == kHotKeyBoss) {
    ShowMain(!shown_, false);
  } else if (name == kHotKeySilent) {
    SwitchSound(0, !IsAllMuted());
  } else if (name == kHotKeyFullScreen) {
    SwitchFullScreen();
  } else if (name == kHotKeyPrintScreen) {
    CaptureScreenOnce(true);
  }
}

// ---- Page functions ----

bool window::on_script_call(const char* name, UINT argc, const EngineValue* argv, EngineValue* result) {
  if (!name) return false;
  CreateHomeViews();  // the page's tab functions find the home tab
  auto is = [name, argc](const char* expected, UINT count) { return argc == count && std::strcmp(name, expected) == 0; };
  auto text = [argv](UINT i) { return EngineValueText(argv[i]); };
  int answer = 0;
  if (is("addtab", 0)) {
    answer = AddTab();
  } else if (is("closetab", 1)) {
    if (const auto tab = ParseTabIdArgument(text(0))) CloseTab(*tab);
  } else if (is("selecttab", 1)) {
    if (const auto tab = ParseTabIdArgument(text(0))) ActivateTab(*tab, false);
  } else if (is("movetab", 1)) {
    answer = ScrollTabStrip(text(0));
  } else if (is("min", 0)) {
    answer = Minimize();
  } else if (is("max", 0)) {
    answer = ToggleMaximize();
  } else if (is("showLogin", 0)) {
    answer = ShowLogin(true);
  } else if (is("showSetup", 0)) {
    answer = ShowSetup();
  } else if (is("showPlugin", 0)) {
    answer = ShowPlugin();
  } else if (is("clickTool", 1)) {
    answer = ClickTool(text(0));
  } else if (is("closemain", 0)) {
    answer = CloseMain();
  } else if (is("popmenu", 2)) {
    answer = PopMenu(text(0), text(1));
  } else {
    return false;  // the main window answers no "debug"
  }
  if (result) SciterEngine().ValueIntDataSet(result, answer, ENGINE_VALUE_INT, 0);
  return true;
}

// ---- Messages ----

LRESULT window::OnCopyData(const COPYDATASTRUCT* data) {
  const auto line = ReadHandedOverLine(data);
  if (!line) return FALSE;
  ShowMain(true, false);
  CBoxApp* app = CBoxApp::Instance();
  app->ParseCommandLine(*line);
  if (!Session().IsLoggedIn()) {
    StartLoginWorker(false);
  } else if (const std::wstring url = app->GetStartUrl(); !url.empty()) {
    OpenTab("", url, app->Params().gid > 0 ? 2 : 0, true);
    app->ClearStartUrl();
  }
  return TRUE;
}

void window::OnShowLogin(LPARAM tip) {
  // Only a tip this process posted is read, and it is freed whatever happens next.
  std::unique_ptr<char[]> text = TakePostedPayload<char[]>(tip);
  if (Session().IsBusy()) return;  // the login worker is still running
  ShowMain(true, false);
  LoadHomePagesOnce();
  // Straight from UTF-8: through the ANSI code page a Chinese tip would lose its characters
  // on any system whose code page has none.
  const std::wstring tipText = text ? Utf8ToWide(text.get()) : std::wstring();
  BasePopDialog* dialog = PopupManager::Instance().FindOrCreate(kPopupLoginWindow, 0);
  if (!dialog || !::IsWindow(dialog->Handle())) return;
  if (!tipText.empty()) {
    if (auto* login = dynamic_cast<loginWindow*>(dialog)) login->ShowTip(tipText);
  }
  // Returns when the window is gone, and with it the object.
  dialog->RunModal();
}

void window::OnLoginChangedMessage(LPARAM lParam) {
  UserSession& session = Session();
  if (!session.IsLoggedIn()) return;
  CBoxApp* app = CBoxApp::Instance();
  app->SetLoginTime(::_time64(nullptr));
  PopupManager::Instance().CloseType(kPopupBindNotice, false);
  OnLoginChanged(lParam == 0);
  if (!session.IsGuest()) QueueRequest(kUrlBindStatus, WM_HTTP_BIND_STATE, true);
  QueueRequest(kUrlAdSchedule, WM_HTTP_AD_SCHEDULE, false);
  const auto& link = app->PendingLink();
  if (!link.first.empty() && !link.second.empty()) {
    PostAdLink(Handle(), link.first, link.second);
    app->SetPendingLink(nullptr);
  }
  if (session.IsGuest()) ::SetTimer(Handle(), kTimerGuestBind, kTimerSecondMs, nullptr);
  if (pluginWindowAfterLogin_) {
    pluginWindowAfterLogin_ = false;
    ::PostMessageW(Handle(), WM_SHOW_PLUGIN, 0, 0);
  }
}

void window::QueueRequest(int urlId, UINT replyMessage, bool withToken) {
  std::wstring url = CConfigXml::GetInstance().GetUrl(urlId);
  if (url.empty()) return;
  if (withToken) Session().AppendToken(url);
  HttpRequestMgr::GetInstance().Post(
      std::make_unique<HttpParam>(kHttpGet, WideToUtf8(url).c_str(), "", Handle(), replyMessage));
}

void window::OnHttpReply(UINT message, const char* text) {
  switch (message) {
    case WM_HTTP_UPDATE_CHECK:
      OnUpdateCheckReply(text);
      break;
    case WM_HTTP_BOTTOM_ADS:
      OnBottomAdsReply(text);
      break;
    case WM_HTTP_BIND_STATE:
      OnBindStateReply(text);
      break;
    case WM_HTTP_USER_INFO:
      if (Session().ParseUserInfoReply(text)) UpdateUserUi(false);
      break;
    case WM_HTTP_AD_SCHEDULE:
      OnAdScheduleReply(text);
      break;
    case WM_HTTP_AD_CONTENT:
      OnAdContentReply(text);
      break;
    default:
      break;
  }
}

void window::OnBindStateReply(const char* text) {
  UserSession& session = Session();
  if (!session.SetBindStatus(text)) return;
  const UserInfo& user = session.Current();
  if (user.bound == 0 && !session.IsGuest()) {
    ::PostMessageW(Handle(), user.bindStatus == 1 ? WM_SHOW_BIND_NOTICE : WM_SHOW_BIND, 0, 0);
  }
  ::SetTimer(Handle(), kTimerBindTip, kTimerBindTipMs, nullptr);
}

void window::OnUpdateCheckReply(const char* text) {
  TraceDebug(L"checkUpdate\n");
  UpdatePackage package;
  switch (ReadUpdateOffer(text, CSetupConf::GetInstance()->GetDataDir(), &package)) {
    case UpdateOfferKind::kPackage: {
      IPackageDownloads* downloads = GetPackageDownloads();
      if (!downloads) {
        TraceDebug(L"checkUpdate: no download service, the package is not fetched\n");
        return;
      }
      downloads->AddTask(kUpdatePackageCategory, kUpdatePackageSize, package.url, package.hash, package.path,
                         package.hash, nullptr, false, Handle(), WM_UPDATE_DOWNLOADED, 0, package.path);
      return;
    }
    case UpdateOfferKind::kPluginWindow:
      if (Session().IsLoggedIn()) {
        ::PostMessageW(Handle(), WM_SHOW_PLUGIN, 0, 0);
      } else {
        pluginWindowAfterLogin_ = true;
      }
      return;
    case UpdateOfferKind::kNone:
      return;
  }
}

void window::OnUpdateDownloaded(LPARAM path) {
  const std::unique_ptr<wchar_t[]> file = TakePostedPayload<wchar_t[]>(path);
  if (!file) return;
  // The message also comes for a paused, failed or cancelled task: only a package whose
  // bytes match its name may replace the one waiting for the next start, which checks it again.
  CSetupConf* settings = CSetupConf::GetInstance();
  if (!IsVerifiedUpdatePackage(file.get(), settings->GetDataDir())) return;
  settings->SetValue(kSetupUpdate, file.get());
  settings->Save();
}

void window::OnUserChanged() {
  UserSession& session = Session();
  if (!session.IsLoggedIn() || session.Current().bound == 0) return;
  PopupManager::Instance().CloseType(kPopupAnyType, true);
  UpdateUserUi(false);
  session.SaveAccount();
}

void window::OnSizeChanged(WPARAM wParam, LPARAM lParam) {
  const bool framed = !maximised_ && !fullScreen_;
  if (framed) ::GetWindowRect(Handle(), &normalRect_);
  LayoutTabStrip();
  SetDragByBackground(framed);
  LayoutHomeViews();
  SendLayoutToHosts();
  OnMoved(wParam, lParam);
}

void window::OnMoved(WPARAM wParam, LPARAM lParam) {
  PopupManager::Instance().FollowMain(wParam, lParam);
  SendLayoutToHosts();
}

void window::OnFocusHomeTab() {
  if (currentTabId_ != homeTabId_ || tabs_.empty() || !tabs_.front().browser) return;
  tabs_.front().browser->FocusDocument();
}

void window::StopServices(StopReason reason) {
  if (servicesStopped_) return;
  servicesStopped_ = true;
  CBoxStat::GetInstance().SendNow(kStatQuit, L"utime=" + std::to_wstring(SecondsSinceStart()));
  SwitchSound(0, false);
  CloseAllTabs(true);
  // Hosts that have not greeted have no window to close with this one: they end now.
  closingHosts_.EndAll();
  ::KillTimer(Handle(), kTimerClosingHosts);
  const std::wstring sessionEndUrl = CConfigXml::GetInstance().GetUrl(kUrlSessionEnd);
  if (reason == StopReason::kWindowDestroyed && !sessionEndUrl.empty()) HttpGetText(sessionEndUrl);
  TrayIcon::DestroyInstance();
  CSetupConf::GetInstance()->Save();
  if (reason == StopReason::kSessionEnded) {
    if (!sessionEndUrl.empty()) HttpGetText(sessionEndUrl);
    // The process ends with the session, before the application's shutdown would save
    // the game URLs just remembered.
    UserStore::Instance().Save();
  }
  // Nothing of this window may run on: the login worker uses the user store, and the
  // channel's receive thread posts to this window.
  if (loginWorker_) loginWorker_->Join();
  CSyncMgr::Destroy();
}

void window::OnDestroyWindow() {
  SetLastActionCode(kActionDestroyStarted);
  StopServices(StopReason::kWindowDestroyed);
  SetLastActionCode(kActionDestroyEnded);
  ::PostQuitMessage(0);
}

LRESULT window::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, bool* handled) {
  // The workflow engine sees every message first: its own ends here.
  LRESULT workFlowResult = 0;
  if (AsyncWorkFlowHook(Handle(), message, wParam, lParam, &workFlowResult)) {
    *handled = true;
    return workFlowResult;
  }
  switch (message) {
    case WM_DESTROY:
      // The engine and DefWindowProcW still see it; the framework's own handling does not run.
      OnDestroyWindow();
      return 0;
    case WM_QUERYENDSESSION:
      // Answered by the engine and DefWindowProcW; the session may still go on, so nothing
      // is torn down until it really ends.
      SetLastActionCode(kActionEndSession);
      return 0;
    case WM_ENDSESSION:
      if (wParam) StopServices(StopReason::kSessionEnded);
      return 0;
    case WM_SIZE:
      OnSizeChanged(wParam, lParam);
      break;
    case WM_MOVE:
      OnMoved(wParam, lParam);
      break;
    case WM_ACTIVATE:
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
      OnFocusHomeTab();
      break;
    case WM_CLOSE:
      SetLastActionCode(kActionCloseReceived);
      break;
    case WM_COPYDATA:
      *handled = true;
      return OnCopyData(reinterpret_cast<const COPYDATASTRUCT*>(lParam));
    case WM_GETICON:
      *handled = true;
      return reinterpret_cast<LRESULT>(icon_);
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
    case WM_LBUTTONDBLCLK: {
      BOOL engineHandled = FALSE;
      SciterEngine().SciterProcND(Handle(), message, wParam, lParam, &engineHandled);
      if (!engineHandled && DoubleClickTogglesMaximise(GET_Y_LPARAM(lParam), fullScreen_)) ToggleMaximize();
      *handled = true;
      return 1;
    }
    case WM_HOTKEY:
      OnHotKey(LOWORD(lParam), HIWORD(lParam));
      break;
    case WM_HTTP_UPDATE_CHECK:
    case WM_HTTP_BOTTOM_ADS:
    case WM_HTTP_BIND_STATE:
    case WM_HTTP_USER_INFO:
    case WM_HTTP_AD_SCHEDULE:
    case WM_HTTP_AD_CONTENT:
      // Sent by the request worker: the text lives only during this call, and is read
      // only when it is a reply that worker is delivering (not a pointer of another process).
      if (wParam == 1 && IsReplyInDelivery(reinterpret_cast<const void*>(lParam))) {
        OnHttpReply(message, reinterpret_cast<const char*>(lParam));
      }
      break;
    case WM_BROWSER_EVENT:
      if (const auto event = TakeBrowserEvent(wParam)) OnBrowserEvent(*event);
      return 0;
    case WM_LOGIN_CHANGED:
      OnLoginChangedMessage(lParam);
      return 0;
    case WM_SHOW_MAIN:
      ShowMain(lParam == 1, false);
      return 0;
    case WM_SHOW_LOGIN:
      OnShowLogin(lParam);
      return 0;
    case WM_UPDATE_DOWNLOADED:
      OnUpdateDownloaded(lParam);
      return 0;
    case WM_SHOW_PLUGIN:
      ShowPlugin();
      return 0;
    case WM_SYNC_RECV:
      if (const auto body = TakePostedPayload<char[]>(lParam)) OnSyncMessage(static_cast<int>(wParam), body.get());
      return 0;
    case WM_PLUGIN_REPAIRED:
      OnPluginRepaired(wParam, lParam);
      return 0;
    case WM_SHOW_GUESTREG:
    case WM_SHOW_BIND:
      ShowMain(true, false);
      ShowGuestReg(static_cast<int>(wParam), static_cast<int>(lParam), message == WM_SHOW_GUESTREG);
      return 0;
    case WM_ACCOUNT_CLOSED:
      OnAccountWindowClosed(static_cast<int>(wParam), static_cast<int>(lParam));
      return 0;
    case WM_CLOSE_GAME:
      CloseGameTab(static_cast<int>(wParam), static_cast<int>(lParam));
      return 0;
    case WM_LOGOUT:
      Logout(wParam != kLogoutForgetPassword, wParam == kLogoutForgetPassword);
      return 0;
    case WM_ENABLE_MAIN:
      ::EnableWindow(Handle(), lParam != 0);
      if (lParam) ::SetWindowPos(Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_SHOWWINDOW);
      return 0;
    case WM_SHOW_BIND_NOTICE:
      PopupManager::Instance().ShowModal(kPopupBindNotice);
      return 0;
    case WM_SHOW_BIND_TIP:
      if (Session().IsLoggedIn() && Session().Current().bound == 0) PopupManager::Instance().ShowSmallBindNotice();
      return 0;
    case WM_USER_CHANGED:
      OnUserChanged();
      return 0;
    case WM_TRAY_NOTIFY:
      if (wParam == TrayIcon::Instance().IconId()) TrayIcon::Instance().OnNotify(lParam);
      return 0;
    default:
      break;
  }
  return SciterBaseWnd::HandleMessage(message, wParam, lParam, handled);
}

}  // namespace ludorax
