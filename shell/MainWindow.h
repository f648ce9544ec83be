// window: the main program's main window, a page window on "head.html". Its members are
// spread over units by area:
//   MainWindow.cpp             frame: creation, messages, timers, hotkeys, shutdown
//   MainWindowToolbar.cpp      the toolbar operations the frame and its page call
//   MainWindowTabs.cpp         tabs, the tab strip, game hosts and their channel
//   MainWindowPageCommands.cpp the page-command vocabulary of WM_BROWSER_EVENT
//   MainWindowAds.cpp          bottom advertisements and the advertisement schedule
//   MainWindowReminders.cpp    the server-opening reminders due today or tomorrow
// UI thread only.
#pragma once

#include <windows.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "accounts/ApiRecords.h"
#include "accounts/ReminderSchedule.h"
#include "shared/Browser.h"
#include "shell/AdSchedule.h"
#include "shell/BottomAds.h"
#include "shell/ClosingHosts.h"
#include "shell/HostLauncher.h"
#include "shell/LoginWorker.h"
#include "shell/SciterBaseWnd.h"
#include "shell/TabConstants.h"
#include "shell/TabRecord.h"

namespace ludorax {

struct BrowserEventMsg;
class IHttpParam;
struct ToolCommand;

class window : public SciterBaseWnd<window> {
 public:
  window();
  ~window() override;

  // The one main window, or null.
  static window* Main();

  // ---- Frame ----
  // Shows and restores it (show) or minimises it, and unless keep-visible hides it.
  void ShowMain(bool show, bool keepVisible);
  // Starts in the notification area: minimised, hidden, not shown.
  void SendToTray();
  bool IsShown() const { return shown_; }

  // Page "showLogin" (with the statistic) and page command "_showlogin": asks for the login
  // window when nobody is logged in or a login is going; 1 when it asked.
  int ShowLogin(bool withStatistic);
  // Page "min": minimised, still in the taskbar. Returns 0.
  int Minimize();
  // Page "max": fills the work area of its monitor, or returns to the normal rectangle.
  int ToggleMaximize();
  int ShowSetup();
  int ShowPlugin();
  void Logout(bool reopenLogin, bool forgetPassword);
  void OnAccountWindowClosed(int gameId, int serverId);

  // The frame's tests place tabs and pick the current one without the tab strip.
  friend class MainWindowTestAccess;

  void OnCreate() override;
  void OnTimer(UINT_PTR id) override;
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, bool* handled) override;
  bool on_script_call(const char* name, UINT argc, const EngineValue* argv, EngineValue* result) override;

  // ---- Toolbar (the operations the frame and its page reach) ----
  int ClickTool(const std::wstring& elementId);
  int CloseMain();
  int PopMenu(const std::wstring& pageName, const std::wstring& layout);
  void SwitchSound(int tabId, bool mute);
  void SwitchFullScreen();
  void UpdateUserUi(bool refreshHome);
  void RequestShortcut(int gameId, int serverId);
  // The shortcut request's completion, on the request worker: it touches only files.
  static LRESULT OnShortcutReply(IHttpParam* request, bool ok, const char* text);
  void ShowGuestReg(int gameId, int serverId, bool guestMode);
  bool IsFullScreen() const { return fullScreen_; }
  bool IsMaximised() const { return maximised_; }
  // The sound state of all game tabs, for the process.
  static bool IsAllMuted();
  // Installed for the pop-up menus' "clickTool": runs ClickTool on the main window and
  // drops its result; false when there is no main window.
  static bool ClickToolForwarder(const EngineValue& argument);

  // ---- Advertisements (replies of the request worker, timers 4 and 6) ----
  void OnBottomAdsReply(const char* text);
  void RotateBottomAd();
  // The toolbar's "bottom-ad": the bottom advertisement in view is opened.
  void ClickBottomAd();
  void OnAdScheduleReply(const char* text);
  // Timer 6: the schedule's step.
  void StepAdSchedule();
  void OnAdContentReply(const char* text);

  // ---- Tabs and game hosts ----
  // kind 0 web page, 1 blank (reused by page), 2 game (reused by game identity).
  void OpenTab(const std::string& titleUtf8, const std::wstring& url, int kind, bool select);
  void SelectTab(int tabId, const std::wstring& url);
  void ActivateTab(int tabId, bool onlyTarget);
  void CloseTab(int tabId);
  void CloseAllTabs(bool rememberGameUrls);
  void CloseGameTab(int gameId, int serverId);
  void CloseGameTabById(int gameId, int serverId);
  bool FindFirstGameTab(int* gameId, int* serverId) const;
  void LayoutTabStrip();
  int ScrollTabStrip(const std::wstring& steps);
  void SetToolStyle(int mode, bool force);
  bool LoadHomePagesOnce();
  void HighlightHome();
  void OnLoginChanged(bool reset);
  void OnSyncMessage(int command, const char* body);
  void OnPluginEvent(int tabId, int pluginId);
  void ReloadTabsForPlugin(int pluginId);
  // WM_PLUGIN_REPAIRED: the plug-in's repair ended, or its installer's download did.
  void OnPluginRepaired(WPARAM stage, LPARAM lParam);
  bool LoginOrBind();
  bool ShowBindPopup(int width, int height, const std::wstring& url, bool checkLogin);
  int AddTab();
  // The home view and the home tab (once per window): from a timer set at creation, or first
  // by whatever needs them before it ran.
  void CreateHomeViews();
  // IPC command 4 to every game host.
  void SendLayoutToHosts();
  // Places the home view and the home tab's browser after a resize.
  void LayoutHomeViews();
  TabRecord* FindTab(int tabId);
  const std::vector<TabRecord>& Tabs() const { return tabs_; }
  int CurrentTabId() const { return currentTabId_; }
  // Seams: how host processes start (ShellExecuteExW beside the program by default), and
  // the plug-in repair engine's installed check and repair queue.
  void SetHostStarter(HostStarter starter) { hostStarter_ = std::move(starter); }
  // How long a host of a tab closed before its hello has to greet before it is ended.
  void SetHostGreetingGrace(ULONGLONG ms) { hostGreetingGraceMs_ = ms; }
  void SetPluginRepair(std::function<bool(int)> isInstalled, std::function<void(int)> queueRepair) {
    pluginInstalled_ = std::move(isInstalled);
    queuePluginRepair_ = std::move(queueRepair);
  }

 private:
  int TabIndex(int tabId) const;
  // Scrolls the strip towards the newly current tab, as far as it was from the last one.
  void ScrollAfterSelect(int previousIndex);
  // Sends a URL to a tab: its browser navigates, or its host once it has said hello.
  void NavigateTab(TabRecord& tab, const std::wstring& url);
  // Starts a host for a tab; again for a tab whose host ended.
  void StartHost(TabRecord& tab, const std::wstring& url, bool select);
  // Tells a host tab's host to go (unmute and close, or quit), or keeps a host that has not
  // greeted yet until it does; a host that ended is told nothing.
  void EndHost(TabRecord& tab, bool quit);
  void OnClosingHostsTimer();
  void ShowHomeViews(bool show);
  // A host tab whose host's hello was accepted; null for any other id.
  TabRecord* GreetedHostTab(int tabId);
  void OnHostHello(const char* body);
  void OnHostPageEvent(const char* body);
  void OnHostNavigation(const char* body);
  void OnHostPageReady(const char* body);

 public:

  // ---- Server-opening reminders ----
  // The user's reminders into the map (when given) as the portal sent them; the list
  // becomes those due today or tomorrow. Empty when nobody is logged in or the request fails.
  void LoadReminders(std::map<int, ServerReminder>* reminders);
  // Drops the reminders whose time has passed.
  void PurgeReminders();
  const std::vector<ServerReminder>& Reminders() const { return reminders_.Reminders(); }
  // Tests give the list a clock of their own; it must outlive the window.
  void SetReminderClock(const ReminderClock& clock) { reminders_.SetClock(clock); }

 private:
  // Timer 1: the new day's list after midnight, then the toast for each reminder now due.
  void OnRemindersTimer();
  void ShowReminderToast(const ServerReminder& reminder);
  ReminderSchedule reminders_;

 public:
  // ---- Page commands ----
  // WM_BROWSER_EVENT: the vocabulary, first match wins.
  void OnBrowserEvent(const BrowserEventMsg& event);
  int OnToolbarEvent(int id, int layout);
  void OnTitleChange(int id, const std::wstring& title);
  void OnTitleIconChange(int id, const std::wstring& iconUrl);
  void OnDocumentComplete(int id, const std::wstring& url);
  void OnWindowClose(int id);
  void OnSetGameId(int id, const std::wstring& value);
  void OnCommandStateChange(int id, bool canGoBack, bool canGoForward);
  // Whether the event would be acted on from that browser: the commands that change the
  // account, start a program or open a modal browser at a page-given URL come only from the
  // portal's own views (home view, home tab, pop-up browsers) while they show a portal page.
  bool AcceptsPageCommand(int browserId, const std::wstring& eventName) const;
  // Test seams: the portal domain in place of the deployment setting (empty gives it back),
  // and the home view, tabs and current tab that the tabs area otherwise builds.
  void SetPortalDomainForTest(const std::wstring& domain) { portalDomainForTest_ = domain; }
  void AdoptViewsForTest(std::unique_ptr<Browser> homeView, std::vector<TabRecord> tabs, int currentTabId);

 private:
  // Page commands: whether the browser is one of the portal's own views and shows a portal
  // page now; the page it shows (empty when unknown).
  bool ShowsPortalPage(int browserId) const;
  std::wstring PageLocation(int browserId) const;
  std::wstring portalDomainForTest_;

 private:
  LRESULT OnCopyData(const COPYDATASTRUCT* data);
  void StartLoginWorker(bool withRequests);
  void OnShowLogin(LPARAM tip);
  // The end of the program (WM_DESTROY) and of the session (WM_ENDSESSION) stop the same
  // services in slightly different orders; whichever comes first does it.
  enum class StopReason { kWindowDestroyed, kSessionEnded };
  void StopServices(StopReason reason);
  void OnDestroyWindow();
  bool IsPluginInstalled(int pluginId) const;
  // With the message's parameters, which the pop-ups that follow the window get.
  void OnSizeChanged(WPARAM wParam, LPARAM lParam);
  void OnMoved(WPARAM wParam, LPARAM lParam);
  void OnFocusHomeTab();
  void OnHttpReply(UINT message, const char* text);
  void OnBindStateReply(const char* text);
  void OnLoginChangedMessage(LPARAM lParam);
  void OnUpdateCheckReply(const char* text);
  void OnUpdateDownloaded(LPARAM path);
  // The toolbar command's action; true when it ran a pop-up the page hears of.
  bool RunToolAction(const ToolCommand& command);
  void OnUserChanged();
  void OnHotKey(UINT modifiers, UINT key);
  // The screen capture over the desktop, one at a time (the hotkey's and the toolbar's);
  // a second request while one runs is ignored. Shows the main window after it when asked.
  void CaptureScreenOnce(bool showMainAfter);
  void OnShortcutTimer();
  void OnGuestBindTimer();
  // Timer 10: the notification area's icon, once the first paint is done.
  void AddTrayIcon();
  void QueueRequest(int urlId, UINT replyMessage, bool withToken);
  void RequestAdContent(int slotNumber);
  int SecondsSinceStart() const;

  // Frame.
  bool maximised_ = false;
  bool fullScreen_ = false;
  bool shown_ = true;
  bool startReported_ = false;
  bool homePagesLoaded_ = false;
  bool captureAllowed_ = true;
  bool pluginWindowAfterLogin_ = false;  // an update offer came while nobody was logged in
  bool servicesStopped_ = false;
  int homeViewId_ = -1;
  int homeTabId_ = 0;
  int tabIdCounter_ = 0;
  int currentTabId_ = 0;
  SIZE designedSize_{};
  RECT normalRect_{};
  HICON icon_ = nullptr;  // shared resource icon: not destroyed
  std::unique_ptr<Browser> homeView_;
  std::unique_ptr<LoginWorker> loginWorker_;

  // Advertisements.
  BottomAdRotation bottomAds_;
  AdSchedule adSchedule_;

  // Tabs.
  std::vector<std::pair<int, int>> pluginWaits_;  // (tab id, plug-in id)
  std::vector<TabRecord> tabs_;
  HostStarter hostStarter_;
  ClosingHosts closingHosts_;
  ULONGLONG hostGreetingGraceMs_ = kHostGreetingGraceMs;
  int rememberedToolStyle_ = 0;  // the home tab's last chosen tool style (1 to 4)
  std::function<bool(int)> pluginInstalled_;
  std::function<void(int)> queuePluginRepair_;
};

}  // namespace ludorax
