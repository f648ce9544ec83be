// The toolbar operations of the main window that its frame and its page reach.
#include "shell/MainWindow.h"

#include <cstdlib>
#include <memory>
#include <optional>

#include "accounts/ApiReplyParsers.h"
#include "accounts/ScreenCapture.h"
#include "accounts/UserSession.h"
#include "accounts/UserStore.h"
#include "shared/BoxStat.h"
#include "shared/ConfigIds.h"
#include "shared/ConfigXml.h"
#include "shared/HttpParam.h"
#include "shared/HttpRequestMgr.h"
#include "shared/IpcCommands.h"
#include "shared/SetupConf.h"
#include "shared/SyncMgr.h"
#include "shared/SystemHelpers.h"
#include "shared/TextHelpers.h"
#include "shell/AccountWindowConstants.h"
#include "shell/DesktopShortcutOffer.h"
#include "shell/GuestRegWindow.h"
#include "shell/LastActionCode.h"
#include "shell/MainPageArguments.h"
#include "shell/MainWindowMessages.h"
#include "shell/PageDom.h"
#include "shell/PopupManager.h"
#include "shell/PopupWindow.h"
#include "shell/SciterPopMenu.h"
#include "shell/AllMutedFlag.h"
#include "shell/ShellConstants.h"
#include "shell/TabConstants.h"
#include "shell/ToolbarCommands.h"
#include "shell/WebLinkOpener.h"

namespace ludorax {

namespace {

constexpr wchar_t kDefaultHeadPicture[] = L"../head-ico.png";
constexpr char kPageSetMessageNum[] = "uiSetMessageNum";
constexpr char kPageSetTipMessageNum[] = "uiSetTipMessageNum";
// The shortcut request's parameters, read back by its completion.
constexpr char kShortcutGameParam[] = "gameid";
constexpr char kShortcutServerParam[] = "serverid";

// Back, forward and refresh of a game host's page, and showing it: only host tabs have a
// channel (channel 0 is this program's own).
void SendToHostTab(const TabRecord& tab, int command) {
  if (tab.IsHostTab()) CSyncMgr::GetInstance()->Send(tab.tabId, command, kBodyOn);
}

// A configured title for a tab, as the tab strip takes it.
std::string TabTitle(int stringId) { return WideToUtf8(CConfigXml::GetInstance().GetString(stringId)); }

// For a pop-up that is run as found; one that is prepared first checks its window itself.
void RunPopupModal(BasePopDialog* dialog) {
  if (dialog && ::IsWindow(dialog->Handle())) dialog->RunModal();
}

ScreenCaptureRunner g_captureRunner = nullptr;  // UI thread only; null runs the capture

// Game hosts have their own sound; the home tab lives in this process and has no channel.
void SendMute(const TabRecord& tab, bool mute) {
  if (!tab.IsHostTab()) return;
  CSyncMgr::GetInstance()->Send(tab.tabId, mute ? IPC_CMD_MUTE : IPC_CMD_UNMUTE, kBodyOn);
}

RECT MonitorArea(HWND window, bool workArea) {
  MONITORINFO monitor{};
  monitor.cbSize = sizeof(monitor);
  ::GetMonitorInfoW(::MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor);
  return workArea ? monitor.rcWork : monitor.rcMonitor;
}

}  // namespace

bool window::IsAllMuted() { return ludorax::IsAllMuted(); }

bool window::ClickToolForwarder(const EngineValue& argument) {
  window* main = Main();
  if (!main) return false;
  main->ClickTool(EngineValueText(argument));
  return true;
}

ScreenCaptureRunner SetScreenCaptureRunner(ScreenCaptureRunner runner) {
  const ScreenCaptureRunner before = g_captureRunner;
  g_captureRunner = runner;
  return before;
}

void window::CaptureScreenOnce(bool showMainAfter) {
  if (!captureAllowed_) return;  // its loop runs our messages: a second request comes in during it
  captureAllowed_ = false;
  auto closingStep = [this, showMainAfter] {
    if (showMainAfter) ShowMain(true, false);
  };
  if (g_captureRunner) {
    g_captureRunner();
    closingStep();
  } else {
    CScreenCapture capture;
    capture.Run(::GetDesktopWindow(), closingStep);
  }
  captureAllowed_ = true;
}

int window::ClickTool(const std::wstring& elementId) {
  const ToolCommand* command = FindToolCommand(elementId);
  if (!command) return 0;
  if (command->actionCode != kToolNoActionCode) SetLastActionCode(command->actionCode);
  const bool sendsClick = command->click != kToolNoClick;
  if (sendsClick && !command->clickAfterAction) CBoxStat::GetInstance().PostClick(command->click, 0, nullptr);
  const bool ranPopup = RunToolAction(*command);
  if (sendsClick && command->clickAfterAction) CBoxStat::GetInstance().PostClick(command->click, 0, nullptr);
  return ranPopup ? 1 : 0;
}

bool window::RunToolAction(const ToolCommand& command) {
  HWND hwnd = Handle();
  const CConfigXml& config = CConfigXml::GetInstance();
  PopupManager& popups = PopupManager::Instance();
  UserSession& session = UserStore::Instance().Session();
  TabRecord* current = FindTab(currentTabId_);
  const int gameId = current ? current->gameId : 0;
  const int serverId = current ? current->serverId : 0;
  auto leaveFullScreen = [this] {
    if (fullScreen_) SwitchFullScreen();
  };
  switch (command.action) {
    case ToolAction::kMessages: {
      if (!LoginOrBind()) return false;
      const SIZE size = config.GetSize(kSizeMessages);
      if (!ShowBindPopup(size.cx, size.cy, config.GetUrl(kUrlMessages), true)) return false;
      if (session.IsLoggedIn()) session.Current().message = 0;
      CallPageFunction(hwnd, kPageSetMessageNum, {PageArgument::Int(0)});
      CallPageFunction(hwnd, kPageSetTipMessageNum, {PageArgument::Int(0)});
      return false;
    }
    case ToolAction::kUserPage: {
      const SIZE size = config.GetSize(kSizeUserPage);
      ShowBindPopup(size.cx, size.cy, config.GetUrl(kUrlUserPage), true);
      return false;
    }
    case ToolAction::kHomeStyle:
      SetToolStyle(kToolStyleHome, true);
      return false;
    case ToolAction::kAllGamesStyle:
      SetToolStyle(kToolStyleTool, true);
      return false;
    case ToolAction::kH5Style:
      SetToolStyle(kToolStyleTool4, true);
      return false;
    case ToolAction::kMobileStyle:
      if (LoginOrBind()) SetToolStyle(kToolStyleNoPage, true);
      return false;
    case ToolAction::kBack:
    case ToolAction::kForward:
    case ToolAction::kRefresh:
      if (!current) return false;
      if (current->browser) {
        // Without its control the browser does nothing.
        if (!current->browser->HasControl()) return false;
        if (command.action == ToolAction::kBack) current->browser->GoBack();
        if (command.action == ToolAction::kForward) current->browser->GoForward();
        if (command.action == ToolAction::kRefresh) current->browser->Refresh();
      } else {
        SendToHostTab(*current, command.action == ToolAction::kBack      ? IPC_CMD_GO_BACK
                                : command.action == ToolAction::kForward ? IPC_CMD_GO_FORWARD
                                                                         : IPC_CMD_REFRESH);
      }
      return false;
    case ToolAction::kFullScreen:
      SwitchFullScreen();
      return false;
    case ToolAction::kMuteTab:
      SwitchSound(currentTabId_, true);
      return false;
    case ToolAction::kUnmuteTab:
      SwitchSound(currentTabId_, false);
      if (current) SendToHostTab(*current, IPC_CMD_SHOW);
      return false;
    case ToolAction::kMuteAll:
      SwitchSound(0, true);
      return false;
    case ToolAction::kUnmuteAll:
      SwitchSound(0, false);
      return false;
    case ToolAction::kPluginRepair:
      popups.ShowModal(kPopupPluginRepair);
      return false;
    case ToolAction::kBossKey:
      SendToTray();
      return false;
    case ToolAction::kScreenCapture:
      CaptureScreenOnce(false);
      return false;
    case ToolAction::kDesktopShortcut:
      if (gameId != 0) RequestShortcut(gameId, serverId);
      return false;
    case ToolAction::kSubAccounts: {
      BasePopDialog* dialog = popups.Find(kPopupSubAccounts, true, 0);
      if (!dialog || !::IsWindow(dialog->Handle())) return false;
      // The page pop-up opens on its first settings tab (stand-ins have no tabs).
      if (auto* page = dynamic_cast<popupWindow*>(dialog)) page->SelectSettingsTab(L"1");
      dialog->RunModal();
      return false;
    }
    case ToolAction::kRecharge:
      if (!LoginOrBind()) return false;
      leaveFullScreen();
      if (const auto url = config.FormatUrl(kUrlRecharge, {gameId, serverId}))
        OpenTab(TabTitle(kStringRechargeTitle), *url, kTabKindBlank, true);
      return false;
    case ToolAction::kGamePackage: {
      if (!LoginOrBind()) return false;
      leaveFullScreen();
      const auto url = gameId > 0 ? config.FormatUrl(kUrlGamePackage, {gameId})
                                  : std::optional<std::wstring>(config.GetUrl(kUrlPackage));
      if (url) OpenTab(TabTitle(kStringPackageTitle), *url, kTabKindBlank, true);
      return false;
    }
    case ToolAction::kCustomerService:
      if (!LoginOrBind()) return false;
      leaveFullScreen();
      OpenTab(TabTitle(kStringServiceTitle), config.GetUrl(kUrlCustomerService), kTabKindBlank, true);
      return false;
    case ToolAction::kStarHost:
      OpenTab(TabTitle(kStringStarHostTitle), config.GetUrl(kUrlStarHost), kTabKindBlank, true);
      return false;
    case ToolAction::kAccounts: {
      if (!LoginOrBind()) return false;
      BasePopDialog* dialog = popups.Find(kPopupSubAccounts, true, 0);
      if (!dialog || !::IsWindow(dialog->Handle())) return false;
      const bool gameTab = current && current->game;
      if (const auto url = config.FormatUrl(kUrlAccountManagement, {gameTab ? gameId : 0, gameTab ? serverId : 0})) {
        if (auto* page = dynamic_cast<popupWindow*>(dialog)) page->ShowBrowser(*url);
      }
      dialog->RunModal();
      return false;
    }
    case ToolAction::kReminders: {
      if (!LoginOrBind()) return false;
      BasePopDialog* dialog = popups.Find(kPopupReminders, true, 0);
      if (!dialog || !::IsWindow(dialog->Handle())) return false;
      PurgeReminders();  // reminders whose time has passed go before the page opens
      RunPopupModal(dialog);
      return false;
    }
    case ToolAction::kPasswordChange:
      if (!LoginOrBind()) return false;
      if (session.Current().bound != 0) {
        popups.ShowModal(kPopupPasswordChange);
      } else {
        ::PostMessageW(hwnd, session.Current().bindStatus == 1 ? WM_SHOW_BIND_NOTICE : WM_SHOW_BIND, 0, 0);
      }
      return false;
    case ToolAction::kSwitchUser: {
      if (!session.IsLoggedIn()) {
        ::PostMessageW(hwnd, WM_SHOW_LOGIN, 0, 0);
        return false;
      }
      if (session.IsGuest()) {
        RunPopupModal(popups.Find(kPopupGameMessage, true, kGameMessageSwitchGuest));
        return true;
      }
      int firstGame = 0;
      int firstServer = 0;
      FindFirstGameTab(&firstGame, &firstServer);
      if (firstGame > 0 && firstServer > 0) {
        popups.ShowModal(kPopupUserSwitch);
        return true;
      }
      ::PostMessageW(hwnd, WM_SHOW_LOGIN, 0, 0);
      return false;
    }
    case ToolAction::kLogout: {
      if (!session.IsLoggedIn()) {
        ::SetFocus(hwnd);
        return false;
      }
      bool gameOpen = false;
      for (const TabRecord& tab : tabs_) gameOpen |= tab.gameId > 0;
      if (!session.IsGuest() && !gameOpen) {
        ::PostMessageW(hwnd, WM_LOGOUT, kLogoutForgetPassword, kLogoutForgetPassword);
        SetToolStyle(kToolStyleHome, false);
        ::SetFocus(hwnd);
        return false;
      }
      RunPopupModal(popups.Find(kPopupGameMessage, true,
                                session.IsGuest() ? kGameMessageLogoutGuest : kGameMessageLogoutGameOpen));
      return true;
    }
    case ToolAction::kSettings:
      popups.ShowModal(kPopupSettings);
      return false;
    case ToolAction::kUpdate:
      popups.ShowModal(kPopupUpdate);
      return false;
    case ToolAction::kOfficialSite:
      OpenWebLink(config.GetUrl(kUrlOfficialSite));
      return false;
    case ToolAction::kFaq:
      OpenTab(TabTitle(kStringServiceTitle), config.GetUrl(kUrlFaq), kTabKindBlank, true);
      ::SetFocus(hwnd);
      return false;
    case ToolAction::kAbout:
      popups.ShowModal(kPopupAbout);
      return false;
    case ToolAction::kBottomAd:
      ClickBottomAd();
      return false;
    case ToolAction::kGuideClosed:
      return false;
  }
  return false;
}

int window::CloseMain() {
  if (CSetupConf::GetInstance()->IsQuitOnClose()) {
    ::PostMessageW(Handle(), WM_CLOSE, 0, 0);
  } else {
    SendToTray();
  }
  return 0;
}

int window::PopMenu(const std::wstring& pageName, const std::wstring& layout) {
  if (pageName.empty()) return 0;
  MenuLayout place = ParseMenuLayout(layout);
  if (place.placement == MenuLayout::kAtPoint) {
    RECT frame{};
    ::GetWindowRect(Handle(), &frame);
    place.x += frame.left;
    place.y += frame.top;
  } else if (place.placement == MenuLayout::kAtCursor) {
    POINT cursor{};
    ::GetCursorPos(&cursor);
    place.x = cursor.x;
    place.y = cursor.y;
  } else {
    return 0;
  }
  // The menu owns itself from here and goes when it loses the focus.
  SciterPopMenu::Create(place.x, place.y, place.width, place.height, pageName, Handle());
  return 0;
}

void window::SwitchSound(int tabId, bool mute) {
  if (tabId == 0) {
    SetAllMuted(mute);
    for (TabRecord& tab : tabs_) {
      tab.muted = mute;
      SendMute(tab, mute);
    }
  } else {
    if (!mute) SetAllMuted(false);
    if (TabRecord* tab = FindTab(tabId)) {
      tab->muted = mute;
      SendMute(*tab, mute);
    }
  }
  CallPageFunction(Handle(), kPageSwitchSound, {PageArgument::Bool(mute), PageArgument::Bool(ludorax::IsAllMuted())});
}

void window::SwitchFullScreen() {
  // Only game tabs go full screen; leaving is always allowed.
  const TabRecord* current = FindTab(currentTabId_);
  if (!fullScreen_ && current && current->gameId == 0) return;
  fullScreen_ = !fullScreen_;
  HWND hwnd = Handle();
  CallPageFunction(hwnd, "uiSwitchFullScreen", {PageArgument::Bool(fullScreen_)});
  if (fullScreen_) {
    // The head area goes above the screen's top edge; the game area fills the screen.
    const RECT screen = MonitorArea(hwnd, false);
    const CConfigXml& config = CConfigXml::GetInstance();
    const int y = config.GetSize(kSizeTabStrip).cy - config.GetRect(kRectHomeTab).top - kFullScreenStripOverlap;
    ::SetWindowPos(hwnd, HWND_TOP, screen.left - 1, y, screen.right - screen.left + 2, screen.bottom - y,
                   SWP_SHOWWINDOW);
  } else {
    const RECT back = maximised_ ? MonitorArea(hwnd, true) : normalRect_;
    ::SetWindowPos(hwnd, HWND_TOP, back.left, back.top, back.right - back.left, back.bottom - back.top, 0);
  }
}

void window::UpdateUserUi(bool refreshHome) {
  HWND hwnd = Handle();
  const UserInfo& user = UserStore::Instance().Session().Current();
  SetPageAttribute(hwnd, "#userhead", "src", user.head.empty() ? kDefaultHeadPicture : Utf8ToWide(user.head));
  SetPageValue(hwnd, "#username",
               user.userName.empty() ? CConfigXml::GetInstance().GetString(kStringUserDisplay)
                                     : Utf8ToWide(user.userName));
  SetPageValue(hwnd, "#usercoin", std::to_wstring(user.credit < 0 ? 0 : user.credit));
  CallPageFunction(hwnd, kPageSetMessageNum, {PageArgument::Int(user.message)});
  CallPageFunction(hwnd, kPageSetTipMessageNum, {PageArgument::Int(user.message)});
  SetPageClass(hwnd, "#uservip", user.vip > 0 ? L"vip-box" : L"vip-box-no");
  if (refreshHome && homeView_) homeView_->Refresh();
}

void window::RequestShortcut(int gameId, int serverId) {
  std::wstring url = CConfigXml::GetInstance().GetUrl(kUrlShortcutOffer);
  url = url.substr(0, url.find(L'?'));
  if (url.empty()) return;
  auto request = std::make_unique<HttpParam>(WideToUtf8(url).c_str(), &window::OnShortcutReply);
  request->AddParamInt(kShortcutGameParam, gameId);
  request->AddParamInt(kShortcutServerParam, serverId);
  HttpRequestMgr::GetInstance().Post(std::move(request));
}

LRESULT window::OnShortcutReply(IHttpParam* request, bool ok, const char* text) {
  if (!ok || !request || !text || !*text) return 0;
  // The parameters are the request's own, written from integers.
  const int gameId = std::atoi(request->GetParam(kShortcutGameParam).c_str());
  const int serverId = std::atoi(request->GetParam(kShortcutServerParam).c_str());
  ShortcutIconInfo offer;
  if (!ParseShortcutIcons(text, &offer)) return 0;
  CreateOfferedShortcut(offer, gameId, serverId,
                        {GetDesktopPath(), CSetupConf::GetInstance()->GetDataDir(), GetModulePath(1), GetModulePath(0)});
  return 0;
}

void window::ShowGuestReg(int gameId, int serverId, bool guestMode) {
  PopupManager& popups = PopupManager::Instance();
  if (GuestRegWindow::Live() || popups.Find(kPopupGuestReg, false)) return;  // one at a time
  std::unique_ptr<BasePopDialog> dialog = MakeGuestRegDialog(gameId, serverId, guestMode);
  if (!dialog || !::IsWindow(dialog->Handle())) return;
  BasePopDialog* guest = dialog.get();
  // Registered, the manager deletes it when its window goes; refused, it stays ours and
  // goes when this returns, its window gone by then.
  popups.Add(kPopupGuestReg, dialog);
  guest->RunModal();
}

}  // namespace ludorax
