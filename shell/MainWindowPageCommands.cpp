// The page-command vocabulary of the main window: every page event of its browsers, its
// pop-ups' browsers and its game hosts' pages arrives here as WM_BROWSER_EVENT.
#include "shell/MainWindow.h"

#include <cstdint>
#include <ctime>
#include <cwchar>
#include <string>

#include "accounts/ApiRecords.h"
#include "accounts/ApiReplyParsers.h"
#include "accounts/UserSession.h"
#include "accounts/UserStore.h"
#include "shared/BrowserEventMsg.h"
#include "shared/ConfigXml.h"
#include "shared/DebugTrace.h"
#include "shared/DeploymentSettings.h"
#include "shared/PageTrust.h"
#include "shared/TextHelpers.h"
#include "shell/BindRequest.h"
#include "shell/LastActionCode.h"
#include "shell/MainWindowMessages.h"
#include "shell/PageCommandConstants.h"
#include "shell/PageCommandTable.h"
#include "shell/PageDom.h"
#include "shell/PagePopups.h"
#include "shell/SciterEngine.h"
#include "shell/TabStrip.h"
#include "shell/WebLinkOpener.h"

namespace ludorax {

namespace {

// The current time in seconds, cut to its low 32 bits as the tabs and the portal keep it.
int NowLow32() { return static_cast<int>(static_cast<uint32_t>(std::time(nullptr))); }

std::string TabSelector(int tabId, const char* child) {
  return TabElementSelector(tabId) + child;
}

void ShowToolbarLayout(HWND window, int layout) {
  const auto displays = ToolbarDisplays(layout);
  if (!displays) return;
  ElementHandle groups = FindPageElement(window, kToolbarGroupsSelector);
  if (!groups) return;
  const SciterApiTable& engine = SciterEngine();
  for (UINT index = 0; index < kToolbarGroupCount; ++index) {
    ElementHandle group = nullptr;
    if (engine.SciterGetNthChild(groups, index, &group) == ENGINE_OK && group) {
      engine.SciterSetStyleAttribute(group, "display", (*displays)[index]);
    }
  }
}

// "_logSuccessNew": the partner's sign-in pages hand over the login reply, Base64.
void FinishPartnerSignIn(const std::wstring& value) {
  IPagePopups* popups = GetPagePopups();
  if (popups) {
    for (const int type : {kPopupPartnerSignIn10, kPopupPartnerSignIn12, kPopupPartnerSignIn14}) popups->CloseType(type);
  }
  if (!value.empty()) {
    const std::string reply = DecodePartnerSignIn(value);
    if (!reply.empty()) {
      UserStore::Instance().Session().Login(/*autoLogin=*/true, /*remember=*/true, reply, /*kind=*/0,
                                            /*guestBinding=*/false);
    }
  }
  if (popups) popups->CloseType(kPopupLoginWindow);
}

// "_modifyPwd": only a bound account has a password to change.
void ChangePassword() {
  const UserSession& session = UserStore::Instance().Session();
  if (!session.IsLoggedIn() || session.Current().bound == 0) return;
  if (IPagePopups* popups = GetPagePopups()) popups->ShowModal(kPopupPasswordChange);
}

}  // namespace

void window::OnBrowserEvent(const BrowserEventMsg& event) {
  const PageCommandId command = MatchPageCommand(event.name);
  if (command == PageCommandId::kNone) return;
  const int id = event.browserId;
  const std::wstring& value = event.value;
  if (NeedsPortalPage(command) && !ShowsPortalPage(id)) {
    TraceDebug(L"page command %ls from browser %d refused: not a portal page\n", event.name.c_str(), id);
    return;
  }
  if (!AcceptsPageUrl(command, value)) {
    TraceDebug(L"page command %ls from browser %d refused: not a web address\n", event.name.c_str(), id);
    return;
  }
  HWND hwnd = Handle();
  switch (command) {
    case PageCommandId::kBlank:
      OpenTab("", value, kTabKindBlank, true);
      break;
    case PageCommandId::kAdBlank:
      OpenTab("", value, kTabKindWebPage, false);
      break;
    case PageCommandId::kPopup:
    case PageCommandId::kTop:
      if (const auto size = ReadBindPopupSize(event.name)) ShowBindPopup(size->width, size->height, value, false);
      break;
    case PageCommandId::kWeb:
      OpenWebLink(value);
      break;
    case PageCommandId::kToolbar:
      OnToolbarEvent(id, _wtoi(value.c_str()));
      break;
    case PageCommandId::kMain:
      HighlightHome();
      SelectTab(kHomeTabBrowserId, value);
      break;
    case PageCommandId::kLogSuccess:
      FinishPartnerSignIn(value);
      break;
    case PageCommandId::kTitleChange:
      OnTitleChange(id, value);
      break;
    case PageCommandId::kTitleIconChange:
      OnTitleIconChange(id, value);
      break;
    case PageCommandId::kDocumentComplete:
      OnDocumentComplete(id, value);
      break;
    case PageCommandId::kWindowClose:
      OnWindowClose(id);
      break;
    case PageCommandId::kGoGame:
      OpenTab("", value, GoGameTabKind(value), true);
      break;
    case PageCommandId::kSetGameId:
      SetLastActionCode(kActionGameAnnounced);
      OnSetGameId(id, value);
      break;
    case PageCommandId::kNewWindow:
      OpenTab("", value, kTabKindWebPage, true);
      break;
    case PageCommandId::kPlugin:
      OnPluginEvent(id, _wtoi(value.c_str()));
      break;
    case PageCommandId::kSetCredit:
      break;
    case PageCommandId::kShowLogin:
      ShowLogin(false);
      break;
    case PageCommandId::kShowLogout:
      TraceDebug(L"_showlogout");
      ::PostMessageW(hwnd, WM_LOGOUT, 0, 0);
      break;
    case PageCommandId::kCommandStateChange: {
      const NumberPair state = ReadNumberPair(value);
      OnCommandStateChange(id, state.first > 0, state.second > 0);
      break;
    }
    case PageCommandId::kShowGuestBind: {
      const NumberPair game = ReadNumberPair(value);
      ::PostMessageW(hwnd, WM_SHOW_GUESTREG, static_cast<WPARAM>(game.first), static_cast<LPARAM>(game.second));
      break;
    }
    case PageCommandId::kBind:
      AskToBind(hwnd);
      break;
    case PageCommandId::kModifyPassword:
      ChangePassword();
      break;
    case PageCommandId::kNone:
      break;
  }
}

bool window::AcceptsPageCommand(int browserId, const std::wstring& eventName) const {
  const PageCommandId command = MatchPageCommand(eventName);
  return command != PageCommandId::kNone && (!NeedsPortalPage(command) || ShowsPortalPage(browserId));
}

bool window::ShowsPortalPage(int browserId) const {
  if (!IsPortalViewBrowserId(browserId)) return false;
  const std::wstring domain =
      portalDomainForTest_.empty() ? GetDeploymentSetting(kPortalDomain) : portalDomainForTest_;
  return IsUrlOnDomain(PageLocation(browserId), domain);
}

std::wstring window::PageLocation(int browserId) const {
  if (browserId == kHomeViewBrowserId) return homeView_ ? homeView_->GetLocationURL() : std::wstring();
  if (browserId >= kPopupBrowserIdBase) {
    const IPagePopups* popups = GetPagePopups();
    return popups ? popups->Location(browserId - kPopupBrowserIdBase) : std::wstring();
  }
  for (const TabRecord& tab : tabs_) {
    if (tab.tabId == browserId) return tab.browser ? tab.browser->GetLocationURL() : std::wstring();
  }
  return {};
}

void window::AdoptViewsForTest(std::unique_ptr<Browser> homeView, std::vector<TabRecord> tabs, int currentTabId) {
  homeView_ = std::move(homeView);
  tabs_ = std::move(tabs);
  currentTabId_ = currentTabId;
}

int window::OnToolbarEvent(int id, int layout) {
  if (id == currentTabId_) ShowToolbarLayout(Handle(), layout);
  TabRecord* tab = FindTab(id);
  if (!tab) return static_cast<int>(tabs_.size());
  tab->toolbarLayout = layout;  // applied again whenever the tab is activated
  return layout;
}

void window::OnTitleChange(int id, const std::wstring& title) {
  // While a page loads its title is its address.
  if (title.find(kTitleIgnoredHttp) != std::wstring::npos || title.find(kTitleIgnoredAbout) != std::wstring::npos) {
    return;
  }
  if (id >= kPopupBrowserIdBase) {
    if (IPagePopups* popups = GetPagePopups()) popups->SetTitle(id - kPopupBrowserIdBase, title);
  }
  SetPageValue(Handle(), TabSelector(id, kTabTitleChild).c_str(), title);
}

void window::OnTitleIconChange(int id, const std::wstring& iconUrl) {
  if (iconUrl.find(kTabIconMark) == std::wstring::npos) return;
  SetPageAttribute(Handle(), TabSelector(id, kTabIconChild).c_str(), "src", iconUrl);
}

void window::OnDocumentComplete(int id, const std::wstring& url) {
  if (id <= kPopupBrowserIdBase) return;
  const int type = id - kPopupBrowserIdBase;
  IPagePopups* popups = GetPagePopups();
  if (type == kPopupPartnerSignIn10 || type == kPopupPartnerSignIn12) {
    const auto next = AfterPartnerSignInUrl(CConfigXml::GetInstance(), url, NowLow32());
    if (next && popups) popups->Navigate(type, *next);
    return;
  }
  if (popups) popups->OnPageLoaded(type);
}

void window::OnWindowClose(int id) {
  if (id >= kPopupBrowserIdBase) {
    if (IPagePopups* popups = GetPagePopups()) popups->CloseType(id - kPopupBrowserIdBase);
    return;
  }
  // The home tab and the home view belong to the window, not to their pages.
  if (id <= kHomeTabBrowserId) {
    TraceDebug(L"_windowClose from browser %d: the home views stay", id);
    return;
  }
  CloseTab(id);
}

void window::OnSetGameId(int id, const std::wstring& value) {
  GamePair pair;
  if (ParseGamePair(WideToAnsi(value), &pair)) {
    if (TabRecord* tab = FindTab(id)) {
      if (tab->browser) OnTitleIconChange(id, tab->browser->GetFavIconUrl());
      tab->gameId = pair.gameId;
      tab->serverId = pair.serverId;
      tab->playStart = NowLow32();
      tab->bindDelay = UserStore::Instance().Session().GuestTimeout();
      tab->game = true;
    }
  }
  if (homeView_) homeView_->Refresh();
}

void window::OnCommandStateChange(int id, bool canGoBack, bool canGoForward) {
  if (id == currentTabId_) {
    HWND hwnd = Handle();
    SetPageClass(hwnd, kBackButtonSelector, canGoBack ? kBackEnabledClass : kBackDisabledClass);
    SetPageClass(hwnd, kForwardButtonSelector, canGoForward ? kForwardEnabledClass : kForwardDisabledClass);
  }
  if (TabRecord* tab = FindTab(id)) {
    tab->canGoBack = canGoBack;
    tab->canGoForward = canGoForward;
  }
}

}  // namespace ludorax
