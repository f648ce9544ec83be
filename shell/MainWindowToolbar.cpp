// The toolbar operations of the main window that its frame and its page reach.
#include "shell/MainWindow.h"

#include <memory>

#include "accounts/UserSession.h"
#include "accounts/UserStore.h"
#include "shared/ConfigIds.h"
#include "shared/ConfigXml.h"
#include "shared/IpcCommands.h"
#include "shared/SetupConf.h"
#include "shared/SyncMgr.h"
#include "shared/TextHelpers.h"
#include "shell/GuestRegWindow.h"
#include "shell/MainPageArguments.h"
#include "shell/PageDom.h"
#include "shell/PopupManager.h"
#include "shell/SciterPopMenu.h"
#include "shell/AllMutedFlag.h"
#include "shell/ShellConstants.h"
#include "shell/TabConstants.h"

namespace ludorax {

namespace {

constexpr wchar_t kDefaultHeadPicture[] = L"../head-ico.png";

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

int window::ClickTool(const std::wstring& /*elementId*/) {
  // Not yet: the toolbar dispatcher.
  return 0;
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
  CallPageFunction(hwnd, "uiSetMessageNum", {PageArgument::Int(user.message)});
  CallPageFunction(hwnd, "uiSetTipMessageNum", {PageArgument::Int(user.message)});
  SetPageClass(hwnd, "#uservip", user.vip > 0 ? L"vip-box" : L"vip-box-no");
  if (refreshHome && homeView_) homeView_->Refresh();
}

void window::RequestShortcut(int /*gameId*/, int /*serverId*/) {
  // Not yet: the desktop-shortcut offer is requested for the game.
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
