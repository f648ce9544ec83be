// The main window's tabs: the home tab and one game host process per other tab, the tab
// strip of its page, and the main program's side of the channel to the hosts.
#include "shell/MainWindow.h"

#include <algorithm>
#include <set>

#include "accounts/PluginRepairConstants.h"
#include "accounts/SessionToken.h"
#include "accounts/UserSession.h"
#include "accounts/UserStore.h"
#include "shared/BrowserEventMsg.h"
#include "shared/ConfigIds.h"
#include "shared/ConfigXml.h"
#include "shared/DebugTrace.h"
#include "shared/IpcCommands.h"
#include "shared/SetupConf.h"
#include "shared/SyncMgr.h"
#include "shared/SystemHelpers.h"
#include "shared/TextHelpers.h"
#include "shell/AllMutedFlag.h"
#include "shell/BoxApp.h"
#include "shell/FrameLayout.h"
#include "shell/GuestRegWindow.h"
#include "shell/HostMessages.h"
#include "shell/MainWindowMessages.h"
#include "shell/PageDom.h"
#include "shell/PopupBrowser.h"
#include "shell/PopupManager.h"
#include "shell/ShellConstants.h"
#include "shell/TabConstants.h"
#include "shell/TabStrip.h"
#include "shell/TabUrls.h"

namespace ludorax {

namespace {

void SendToHost(int tabId, int command, const char* body) {
  CSyncMgr::GetInstance()->Send(tabId, command, body);
}

void SetLoading(HWND window, int state) {
  CallPageFunction(window, kPageSetLoading, {PageArgument::Int(state)});
}

GameAreaPlacement CurrentGameArea(HWND window) {
  const CConfigXml& config = CConfigXml::GetInstance();
  GameAreaPlacement placement;
  placement.gameRect = config.GetRect(kRectGameArea);
  ::GetClientRect(window, &placement.client);
  placement.bottomBar = config.GetSize(kSizeBelowGameArea);
  return placement;
}

std::string CurrentLayoutBody(HWND window, bool fullScreen) {
  const GameAreaPlacement area = CurrentGameArea(window);
  return LayoutCommandBody(fullScreen, area.gameRect, area.client, area.bottomBar);
}

}  // namespace

// ---- Creation and placement ----

void window::CreateHomeViews() {
  if (homeView_ || FindTab(homeTabId_)) return;  // once per window
  HWND hwnd = Handle();
  ::KillTimer(hwnd, kTimerHomeViews);  // whoever comes first makes them; the timer has no more to do
  const CConfigXml& config = CConfigXml::GetInstance();
  designedSize_ = config.GetSize(kSizeMainWindow);

  homeView_ = std::make_unique<Browser>();
  homeView_->SetHideWhileLoading(true);
  homeView_->SetOwnerWindow(hwnd);
  const RECT homeViewRect = config.GetRect(kRectHomeView);
  homeView_->Create(hwnd, &homeViewRect, L"about:blank", homeViewId_, true);

  TabRecord home;
  home.tabId = tabIdCounter_++;
  homeTabId_ = home.tabId;
  home.toolbarLayout = kToolbarLayoutDefault;
  home.url = config.GetUrl(kUrlFirstTab);
  home.browser = std::make_unique<Browser>();
  home.browser->SetHideWhileLoading(true);
  home.browser->SetOwnerWindow(hwnd);
  const RECT homeTabRect = config.GetRect(kRectHomeTab);
  home.browser->Create(hwnd, &homeTabRect, L"about:blank", home.tabId, true);
  tabs_.push_back(std::move(home));
  // The configured rectangles are anchors, not sizes: placed at once, and on each resize.
  LayoutHomeViews();
  ShowHomeViews(true);
}

void window::LayoutHomeViews() {
  const CConfigXml& config = CConfigXml::GetInstance();
  if (homeView_) AnchorToParent(homeView_->GetHwnd(), config.GetRect(kRectHomeView), designedSize_, kAnchorFixedWidth);
  const RECT homeTabRect = config.GetRect(kRectHomeTab);
  for (const TabRecord& tab : tabs_) {
    if (tab.browser) AnchorToParent(tab.browser->GetHwnd(), homeTabRect, designedSize_, kAnchorFollowBoth);
  }
}

void window::SendLayoutToHosts() {
  const std::string body = CurrentLayoutBody(Handle(), fullScreen_);
  for (const TabRecord& tab : tabs_) {
    if (tab.IsHostTab()) SendToHost(tab.tabId, IPC_CMD_LAYOUT, body.c_str());
  }
}

void window::ShowHomeViews(bool show) {
  TabRecord* home = FindTab(homeTabId_);
  for (Browser* view : {homeView_.get(), home ? home->browser.get() : nullptr}) {
    if (!view) continue;
    view->SetShowAfterLoad(show);
    // A loaded view shows at once; one still loading shows when its page completes.
    if (!show) {
      ::ShowWindow(view->GetHwnd(), SW_HIDE);
    } else if (view->IsLoaded()) {
      ::ShowWindow(view->GetHwnd(), SW_SHOW);
    }
  }
}

// ---- Opening, selecting, closing ----

void window::OpenTab(const std::string& titleUtf8, const std::wstring& url, int kind, bool select) {
  CreateHomeViews();  // the home tab is the first
  HWND hwnd = Handle();
  UserStore& store = UserStore::Instance();
  UserSession& session = store.Session();
  if (!session.IsLoggedIn()) {
    // A guest login only when no account is saved, and never while the login worker is
    // using the session.
    if (session.IsBusy() || !store.SavedAccounts().empty() || !session.GuestLogin()) {
      ::PostMessageW(hwnd, WM_SHOW_LOGIN, 0, 0);
      return;
    }
  }

  GameIdentity identity;
  if (kind == kTabKindGame) {
    identity = ReadGameIdentity(url);
    // A URL without a game names no game: it must not pick the home tab or a web page.
    if (identity.gameId != 0) {
      for (TabRecord& tab : tabs_) {
        if (tab.gameId == identity.gameId && tab.serverId == identity.serverId && tab.smallUid == identity.smallUid) {
          // A host that ended (killed, crashed) left its tab blank: the tab gets a new one.
          if (tab.IsHostTab() && !tab.HostRunning()) StartHost(tab, tab.url, true);
          SelectTab(tab.tabId, std::wstring());
          return;
        }
      }
    }
  } else if (kind == kTabKindBlank) {
    for (TabRecord& tab : tabs_) {
      const std::wstring page = tab.browser ? tab.browser->GetLocationURL() : tab.currentUrl;
      if (IsSamePage(url, page)) {
        if (tab.IsHostTab() && !tab.HostRunning()) StartHost(tab, tab.url, true);
        SelectTab(tab.tabId, url);
        return;
      }
    }
  }

  if (tabs_.size() >= kMaxOpenTabs) {
    TraceDebug(L"OpenTab refused: %u tabs are open\n", static_cast<unsigned>(tabs_.size()));
    return;
  }

  std::wstring tabUrl = url;
  session.AppendToken(tabUrl);
  const int tabId = tabIdCounter_++;
  TraceDebug(L"tab %d: opening\n", tabId);
  AppendTabElement(hwnd, tabId, !select, titleUtf8);

  TabRecord tab;
  tab.tabId = tabId;
  StartHost(tab, url, select);
  tab.smallUid = identity.smallUid;
  tab.toolbarLayout = kToolbarLayoutDefault;
  tab.gameId = identity.gameId;
  tab.serverId = identity.serverId;
  tab.game = identity.gameId != 0;
  tab.url = std::move(tabUrl);
  tabs_.push_back(std::move(tab));

  LayoutTabStrip();
  if (select) {
    const int previousIndex = TabIndex(currentTabId_);
    currentTabId_ = tabId;
    ScrollAfterSelect(previousIndex);
    ActivateTab(tabId, false);
  }
}

void window::SelectTab(int tabId, const std::wstring& url) {
  TabRecord* tab = FindTab(tabId);
  if (!tab) return;
  if (!url.empty()) NavigateTab(*tab, url);
  const int previousIndex = TabIndex(currentTabId_);
  currentTabId_ = tabId;
  ScrollAfterSelect(previousIndex);
  ActivateTab(tabId, false);
}

void window::StartHost(TabRecord& tab, const std::wstring& url, bool select) {
  HWND hwnd = Handle();
  // What the tab knew of a host before this one is not this host's.
  tab.hostProcess.Reset();
  tab.hostProcessId = 0;
  tab.helloAccepted = false;
  tab.pageReady = false;
  tab.muted = false;
  tab.canGoBack = false;
  tab.canGoForward = false;
  tab.currentUrl.clear();
  tab.navigateOnHello.clear();
  const auto command = BuildHostCommand(GetModulePath(0), url, hwnd, tab.tabId, select, CurrentGameArea(hwnd));
  if (!command) {
    TraceDebug(L"tab %d: its host line is too long\n", tab.tabId);
    return;
  }
  std::optional<StartedHost> host = hostStarter_ ? hostStarter_(*command) : StartHostProcess(*command);
  if (!host) return;
  tab.hostProcess = std::move(host->process);
  tab.hostProcessId = host->processId;
  TraceDebug(L"tab %d: host process %lu started\n", tab.tabId, host->processId);
}

void window::EndHost(TabRecord& tab, bool quit) {
  if (!tab.IsHostTab() || !tab.HostRunning()) return;  // nobody listens on its channel
  if (tab.helloAccepted) {
    if (quit) {
      SendToHost(tab.tabId, IPC_CMD_QUIT, kBodyOn);
    } else {
      SendToHost(tab.tabId, IPC_CMD_UNMUTE, kBodyOn);
      SendToHost(tab.tabId, IPC_CMD_CLOSE, kBodyOn);
    }
    return;
  }
  // Its channel is not open before its hello: what it is told now would be lost.
  closingHosts_.Add(tab.tabId, tab.hostProcessId, std::move(tab.hostProcess), ::GetTickCount64());
  ::SetTimer(Handle(), kTimerClosingHosts, kTimerClosingHostsMs, nullptr);
}

void window::OnClosingHostsTimer() {
  if (!closingHosts_.Sweep(::GetTickCount64(), hostGreetingGraceMs_)) ::KillTimer(Handle(), kTimerClosingHosts);
}

void window::NavigateTab(TabRecord& tab, const std::wstring& url) {
  if (tab.browser) {
    tab.browser->Navigate(url);
  } else if (tab.helloAccepted) {
    SendToHost(tab.tabId, IPC_CMD_NAVIGATE, WideToAnsi(url).c_str());
  } else {
    tab.navigateOnHello = url;
  }
}

void window::ScrollAfterSelect(int previousIndex) {
  ScrollTabStrip(std::to_wstring(previousIndex - static_cast<int>(tabs_.size()) + 1));
}

void window::ActivateTab(int tabId, bool onlyTarget) {
  HWND hwnd = Handle();
  // A tab that is gone changes nothing: a click on a tab's close mark also reaches the tab
  // itself, whose select then names the tab just closed.
  if (!FindTab(tabId) || !HasTabElement(hwnd, tabId)) return;
  TabRecord* target = nullptr;
  for (TabRecord& tab : tabs_) {
    const std::string selector = TabElementSelector(tab.tabId);
    if (!HasTabElement(hwnd, tab.tabId)) continue;
    if (tab.tabId != tabId) {
      if (onlyTarget) continue;
      SetPageClass(hwnd, selector.c_str(), tab.browser ? kClassHomeBackground : kClassBackground);
      if (tab.tabId == homeTabId_) {
        SetToolStyle(kToolStyleHidden, true);
      } else if (tab.IsHostTab()) {
        SendToHost(tab.tabId, IPC_CMD_SHOW, kBodyOff);
      }
      continue;
    }
    target = &tab;
    currentTabId_ = tabId;
    OnToolbarEvent(tabId, tab.toolbarLayout);
    if (tab.browser) {
      SetPageClass(hwnd, selector.c_str(), kClassHomeCurrent);
      SetLoading(hwnd, kLoadingHome);
      SetToolStyle(kToolStyleRemembered, false);
    } else {
      SetPageClass(hwnd, selector.c_str(), kClassCurrent);
      SetLoading(hwnd, tab.pageReady ? kLoadingOff : tab.game ? kLoadingGame : kLoadingPage);
      SendToHost(tab.tabId, IPC_CMD_SHOW, kBodyOn);
      if (IsAllMuted() && !tab.muted) {
        tab.muted = true;
        SendToHost(tab.tabId, IPC_CMD_MUTE, nullptr);
      }
    }
  }
  if (!target) return;

  // The sound button shows this tab's state; the page reads it first, as the sound switch sends it.
  CallPageFunction(hwnd, kPageSwitchSound, {PageArgument::Bool(target->muted), PageArgument::Bool(IsAllMuted())});
  const bool home = target->tabId == homeTabId_;
  SetPageStyle(hwnd, kFeaturesSelector, "display", home ? kDisplayNone : kDisplayBlock);
  SetPageStyle(hwnd, kFeatures1Selector, "display", home ? kDisplayBlock : kDisplayNone);
  SetPageClass(hwnd, kBackButtonSelector, target->canGoBack ? kClassCanGoBack : kClassNoBack);
  SetPageClass(hwnd, kForwardButtonSelector, target->canGoForward ? kClassCanGoForward : kClassNoForward);
}

void window::CloseTab(int tabId) {
  if (tabId == homeTabId_) return;  // the home tab stays for the window's life
  int index = TabIndex(tabId);
  if (index < 0) return;
  HWND hwnd = Handle();
  if (tabId == currentTabId_ && index > 0) {
    const int left = tabs_[static_cast<size_t>(index) - 1].tabId;
    currentTabId_ = left;
    ActivateTab(left, true);
    index = TabIndex(tabId);
    if (index < 0) return;
  }
  RemoveTabElement(hwnd, tabId);
  EndHost(tabs_[static_cast<size_t>(index)], false);
  tabs_.erase(tabs_.begin() + index);
  LayoutTabStrip();
}

void window::CloseAllTabs(bool rememberGameUrls) {
  HWND hwnd = Handle();
  std::vector<std::wstring>& gameUrls = UserStore::Instance().GameUrls();
  if (rememberGameUrls) gameUrls.clear();
  bool closed = false;
  while (tabs_.size() > 1) {
    TabRecord& tab = tabs_[1];
    RemoveTabElement(hwnd, tab.tabId);
    // The list goes to the user's file: without the session token.
    if (rememberGameUrls && tab.gameId > 0) gameUrls.push_back(StripSessionToken(tab.url));
    EndHost(tab, true);
    tabs_.erase(tabs_.begin() + 1);
    closed = true;
  }
  if (closed) {
    currentTabId_ = homeTabId_;
    ActivateTab(homeTabId_, false);
  }
  LayoutTabStrip();
}

void window::CloseGameTab(int gameId, int serverId) {
  for (const TabRecord& tab : tabs_) {
    if (tab.gameId == gameId && tab.serverId == serverId) {
      CloseTab(tab.tabId);
      return;
    }
  }
}

void window::CloseGameTabById(int gameId, int serverId) { CloseGameTab(gameId, serverId); }

bool window::FindFirstGameTab(int* gameId, int* serverId) const {
  *gameId = 0;
  *serverId = 0;
  for (const TabRecord& tab : tabs_) {
    if (tab.gameId > 0) {
      *gameId = tab.gameId;
      *serverId = tab.serverId;
      return tab.serverId > 0;
    }
  }
  return false;
}

int window::TabIndex(int tabId) const {
  for (size_t i = 0; i < tabs_.size(); ++i) {
    if (tabs_[i].tabId == tabId) return static_cast<int>(i);
  }
  return -1;
}

TabRecord* window::FindTab(int tabId) {
  for (TabRecord& tab : tabs_) {
    if (tab.tabId == tabId) return &tab;
  }
  return nullptr;
}

int window::AddTab() {
  OpenTab(kAddTabTitleUtf8, CConfigXml::GetInstance().GetUrl(kUrlFirstTab), kTabKindWebPage, true);
  return 0;
}

// ---- The strip ----

void window::LayoutTabStrip() {
  HWND hwnd = Handle();
  const CConfigXml& config = CConfigXml::GetInstance();
  RECT rect{};
  ::GetWindowRect(hwnd, &rect);
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  const int extra = width - config.GetSize(kSizeMainWindow).cx;

  SetPageStyle(hwnd, kFeatures1Selector, "width", PixelText(config.GetSize(kSizeTabStrip).cx + extra));
  SetFirstChildStyle(hwnd, kFeatures1Selector, "width", PixelText(config.GetSize(kSizeTabStrip3).cx + extra));
  if (tabs_.size() > 1) SetPageStyle(hwnd, kFeaturesSelector, "width", PixelText(width - 2));

  const int maxWidth = config.GetSize(kSizeTabStrip2).cx + extra;
  SetPageStyle(hwnd, kTabContainerSelector, "max-width", PixelText(maxWidth));
  const bool overflowing = CountTabElements(hwnd) * kTabWidthPx > maxWidth;
  SetPageStyle(hwnd, kStripLeftButtonSelector, "display", overflowing ? kDisplayBlock : kDisplayNone);
  SetPageStyle(hwnd, kStripRightButtonSelector, "display", overflowing ? kDisplayBlock : kDisplayNone);

  CallPageFunction(hwnd, kPageSetLoadingRect, {PageArgument::Int(width), PageArgument::Int(height)});
  ScrollTabStrip(L"0");
}

int window::ScrollTabStrip(const std::wstring& steps) {
  HWND hwnd = Handle();
  const int margin = StylePixels(GetPageStyle(hwnd, kTabStripSelector, "margin-left"));
  const int maxWidth = StylePixels(GetPageStyle(hwnd, kTabContainerSelector, "max-width"));
  if (const auto scrolled = ScrolledStripMargin(margin, _wtoi(steps.c_str()), maxWidth, CountTabElements(hwnd))) {
    SetPageStyle(hwnd, kTabStripSelector, "margin-left", PixelText(*scrolled));
  }
  return 0;
}

// ---- The home tab ----

void window::SetToolStyle(int mode, bool force) {
  const bool marked = force || (mode != kToolStyleRemembered && mode != rememberedToolStyle_);
  if (mode != kToolStyleHidden && mode != kToolStyleRemembered) rememberedToolStyle_ = mode;
  const int effective = mode == kToolStyleRemembered ? rememberedToolStyle_ : mode;
  const CConfigXml& config = CConfigXml::GetInstance();
  HWND hwnd = Handle();
  std::wstring url;
  if (mode == kToolStyleRemembered && effective == kToolStyleHidden) {
    // Back on the home tab before any style was chosen: its views come back as they were.
    ShowHomeViews(true);
    return;
  }
  switch (effective) {
    case kToolStyleHidden:
      ShowHomeViews(false);
      return;
    case kToolStyleHome:
      url = config.GetUrl(kUrlFirstTab);
      break;
    case kToolStyleTool:
      url = config.GetUrl(kUrlToolStyle2);
      break;
    case kToolStyleTool4:
      url = config.GetUrl(kUrlToolStyle4);
      break;
    default:
      break;
  }
  if (effective >= kToolStyleHome && effective <= kToolStyleTool4) {
    CallPageFunction(hwnd, kPageToolStyle, {PageArgument::Int(effective)});
  }
  ShowHomeViews(effective != kToolStyleNoPage);
  if (!url.empty() && !LoadHomePagesOnce() && marked) {
    if (TabRecord* home = FindTab(homeTabId_); home && home->browser) home->browser->Navigate(url);
  }
}

bool window::LoadHomePagesOnce() {
  CreateHomeViews();
  if (homePagesLoaded_ || currentTabId_ != homeTabId_) return false;
  TabRecord* home = FindTab(homeTabId_);
  if (!homeView_ || !home || !home->browser) return false;
  homePagesLoaded_ = true;
  const CConfigXml& config = CConfigXml::GetInstance();
  homeView_->Navigate(config.GetUrl(kUrlHome));
  home->browser->Navigate(config.GetUrl(kUrlFirstTab));
  return true;
}

void window::HighlightHome() {
  HWND hwnd = Handle();
  const bool home = currentTabId_ == homeTabId_;
  SetPageClass(hwnd, home ? kAllGame1Selector : kAllGameSelector, kClassAllGameCurrent);
  SetPageClass(hwnd, home ? kHomePage1Selector : kHomePageSelector, kClassHomePage);
}

// ---- Login ----

void window::OnLoginChanged(bool reset) {
  CreateHomeViews();  // the home tab comes before any tab the login opens
  HWND hwnd = Handle();
  UserStore& store = UserStore::Instance();
  UserSession& session = store.Session();
  // A guest who opened the guest window in guest mode in this run keeps the pop-ups and tabs.
  if (reset && session.IsLoggedIn() && !(session.IsGuest() && GuestRegWindow::GuestModeOpened())) {
    PopupManager::Instance().CloseType(kPopupAnyType, true);
    CloseAllTabs(false);
  }
  UpdateUserUi(true);
  if (!session.IsGuest()) ::KillTimer(hwnd, kTimerGuestBind);
  if (session.IsLoggedIn()) session.SaveAccount();
  LoadReminders(nullptr);

  CBoxApp* app = CBoxApp::Instance();
  const std::wstring startUrl = app->GetStartUrl();
  if (!startUrl.empty()) {
    const int kind = app->Params().gid > 0 ? kTabKindGame : kTabKindWebPage;
    app->ClearStartUrl();
    OpenTab(std::string(), startUrl, kind, true);
  } else if (app->Params().from == kFromAutostart) {
    LoadHomePagesOnce();
  } else if (_wtoi(CSetupConf::GetInstance()->GetValue(kSetupAutoGame).c_str()) != 0) {
    std::vector<std::wstring> urls = std::move(store.GameUrls());
    store.GameUrls().clear();
    for (size_t i = 0; i < urls.size(); ++i) {
      OpenTab(std::string(), urls[i], kTabKindGame, i + 1 == urls.size());
    }
    if (urls.empty()) LoadHomePagesOnce();
  } else {
    LoadHomePagesOnce();
  }
  ::SetTimer(hwnd, kTimerReminders, kTimerSecondMs, nullptr);
}

bool window::LoginOrBind() {
  HWND hwnd = Handle();
  const UserSession& session = UserStore::Instance().Session();
  if (!session.IsLoggedIn()) {
    ::PostMessageW(hwnd, WM_SHOW_LOGIN, 0, 0);
    return false;
  }
  if (session.IsGuest()) {
    int gameId = 0;
    int serverId = 0;
    FindFirstGameTab(&gameId, &serverId);
    ::PostMessageW(hwnd, WM_SHOW_GUESTREG, static_cast<WPARAM>(gameId), static_cast<LPARAM>(serverId));
    return false;
  }
  return true;
}

bool window::ShowBindPopup(int width, int height, const std::wstring& url, bool checkLogin) {
  if (width <= 0 || height <= 0 || url.empty()) return false;
  if (checkLogin && !LoginOrBind()) return false;
  PopupManager& popups = PopupManager::Instance();
  const bool isNew = popups.Find(kPopupBindBrowser, false) == nullptr;
  BasePopDialog* dialog = popups.Find(kPopupBindBrowser, true);
  HWND popup = dialog ? dialog->Handle() : nullptr;
  if (!::IsWindow(popup)) return false;  // nothing opened: the caller must not act as if it had
  if (auto* browser = dynamic_cast<IPopupBrowser*>(dialog)) browser->Navigate(url);
  ::SetWindowPos(popup, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  CenterInParent(popup);
  // An open one only takes the new page: its modal run goes on.
  if (isNew && ::IsWindow(popup)) dialog->RunModal();
  return true;
}

// ---- The channel to the hosts ----

void window::OnSyncMessage(int command, const char* body) {
  switch (command) {
    case IPC_CMD_HELLO:
      OnHostHello(body);
      break;
    case IPC_CMD_BROWSER_EVENT:
      OnHostPageEvent(body);
      break;
    case IPC_CMD_NAVIGATE_COMPLETE:
      OnHostNavigation(body);
      break;
    case IPC_CMD_PAGE_READY:
      OnHostPageReady(body);
      break;
    default:
      break;
  }
}

TabRecord* window::GreetedHostTab(int tabId) {
  TabRecord* tab = FindTab(tabId);
  return tab && tab->IsHostTab() && tab->helloAccepted ? tab : nullptr;
}

void window::OnHostHello(const char* body) {
  const auto hello = ParseHostHello(body);
  if (!hello) return;
  TabRecord* tab = FindTab(hello->tabId);
  if (!tab) {
    // The host of a tab closed before it greeted: now that it listens, it is told to go.
    if (closingHosts_.TakeGreeting(hello->tabId, hello->window)) {
      SendToHost(hello->tabId, IPC_CMD_QUIT, kBodyOn);
      TraceDebug(L"tab %d: its host greeted after the tab closed and was told to quit\n", hello->tabId);
    }
    return;
  }
  if (!tab->IsHostTab()) return;
  // The channel names no sender: the window in the hello must be one of the process that
  // was started for this tab.
  if (!WindowBelongsToProcess(hello->window, tab->hostProcessId)) {
    TraceDebug(L"hello for tab %d refused: its window is not of the tab's host\n", hello->tabId);
    return;
  }
  tab->helloAccepted = true;
  const std::wstring url = tab->navigateOnHello.empty() ? tab->url : tab->navigateOnHello;
  tab->navigateOnHello.clear();
  SendToHost(tab->tabId, IPC_CMD_NAVIGATE, WideToAnsi(url).c_str());
  // What was sent before the host's channel was open is lost: the answer also brings it up
  // to date on where it goes, whether its tab is current, and whether it is muted.
  SendToHost(tab->tabId, IPC_CMD_LAYOUT, CurrentLayoutBody(Handle(), fullScreen_).c_str());
  SendToHost(tab->tabId, IPC_CMD_SHOW, tab->tabId == currentTabId_ ? kBodyOn : kBodyOff);
  if (tab->muted) SendToHost(tab->tabId, IPC_CMD_MUTE, nullptr);
}

void window::OnHostPageEvent(const char* body) {
  auto event = ParseHostPageEvent(body);
  if (!event) return;
  // Only a greeted host tab's id: a body cannot speak for the home views or the pop-ups.
  const TabRecord* tab = GreetedHostTab(event->tabId);
  if (!tab) return;
  PostBrowserEvent(Handle(), tab->tabId, std::move(event->name), std::move(event->value));
}

void window::OnHostNavigation(const char* body) {
  auto navigation = ParseHostNavigation(body);
  if (!navigation) return;
  if (TabRecord* tab = GreetedHostTab(navigation->tabId)) tab->currentUrl = std::move(navigation->url);
}

void window::OnHostPageReady(const char* body) {
  const auto tabId = ParseHostPageReady(body);
  if (!tabId || *tabId < 1) return;
  TabRecord* tab = GreetedHostTab(*tabId);
  if (!tab) return;
  tab->pageReady = true;
  const bool current = tab->tabId == currentTabId_;
  if (current) SetLoading(Handle(), kLoadingOff);
  TraceDebug(L"tab %d: page ready%ls\n", tab->tabId, current ? L", loading display ended" : L"");
}

// ---- Plug-ins ----

void window::OnPluginEvent(int tabId, int pluginId) {
  if (tabId <= 0 || pluginId <= 0) return;
  if (IsPluginInstalled(pluginId)) return;
  pluginWaits_.emplace_back(tabId, pluginId);
  SelectTab(tabId, GetLoadingPageUrl());
  if (queuePluginRepair_) queuePluginRepair_(pluginId);
}

bool window::IsPluginInstalled(int pluginId) const {
  return pluginInstalled_ ? pluginInstalled_(pluginId) : true;  // without a repair, nothing is missing
}

void window::OnPluginRepaired(WPARAM stage, LPARAM lParam) {
  // Anyone can post this message: only a plug-in that a tab waits for is acted on.
  const int pluginId = static_cast<int>(lParam);
  const bool waited = std::any_of(pluginWaits_.begin(), pluginWaits_.end(),
                                  [pluginId](const auto& wait) { return wait.second == pluginId; });
  if (pluginId <= 0 || lParam != pluginId || !waited) return;
  if (IsPluginInstalled(pluginId)) {
    ReloadTabsForPlugin(pluginId);
    return;
  }
  // Only a repair that goes on (its installer's download has ended) is queued again; one
  // that ended unrepaired waits for a new request, or it would go round for ever.
  if (stage == kRepairReplyDownloadEnded && queuePluginRepair_) queuePluginRepair_(pluginId);
}

void window::ReloadTabsForPlugin(int pluginId) {
  std::set<int> reloaded;
  for (const auto& [tabId, waitedPlugin] : pluginWaits_) {
    if (waitedPlugin != pluginId || !reloaded.insert(tabId).second) continue;
    if (TabRecord* tab = FindTab(tabId)) NavigateTab(*tab, tab->url);
  }
}

}  // namespace ludorax
