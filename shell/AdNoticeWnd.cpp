#include "shell/AdNoticeWnd.h"

#include <algorithm>
#include <utility>

#include "accounts/UserSession.h"
#include "accounts/UserStore.h"
#include "shared/BoxStat.h"
#include "shared/BrowserConstants.h"
#include "shared/ConfigIds.h"
#include "shared/ConfigXml.h"
#include "shared/TextHelpers.h"
#include "shared/WindowHelpers.h"
#include "shell/AdConstants.h"
#include "shell/AdLinks.h"
#include "shell/BoxApp.h"
#include "shell/MainWindowMessages.h"
#include "shell/PageDom.h"
#include "shell/SciterEngine.h"

namespace ludorax {

namespace {

// The close time in milliseconds, as long as a timer can wait.
UINT CloseTimeMs(int seconds) {
  const long long ms = static_cast<long long>(seconds) * kMillisecondsPerSecond;
  return static_cast<UINT>(std::min<long long>(ms, USER_TIMER_MAXIMUM));
}

}  // namespace

POINT AdNoticeCorner(const RECT& workArea, SIZE size) {
  return POINT{workArea.right - size.cx, workArea.bottom - size.cy};
}

AdNoticeWnd::AdNoticeWnd() : BasePopDialog(kPopupAdNotice, kDialogStyle, kAdNoticeExStyle) {
  const SIZE size = CConfigXml::GetInstance().GetSize(kSizeAdPopup);
  const POINT corner = AdNoticeCorner(PrimaryWorkArea(), size);
  Create(corner.x, corner.y, size.cx, size.cy, L"", ::GetDesktopWindow());
}

void AdNoticeWnd::OnCreate() {
  HWND hwnd = Handle();
  ::ShowWindow(hwnd, SW_HIDE);
  SciterEngine().SciterSetOption(hwnd, ENGINE_OPTION_DEBUG_MODE, 1);
  LoadPage(kAdNoticePage);
  ::SetWindowLongPtrW(hwnd, GWL_EXSTYLE, ::GetWindowLongPtrW(hwnd, GWL_EXSTYLE) | WS_EX_TOOLWINDOW);
}

std::wstring AdNoticeWnd::StatisticExtra() const {
  return ThreadAnsiToWide(kAdStatisticUrlKey + url_ + kAdStatisticIdKey + std::to_string(id_));
}

void AdNoticeWnd::ShowAd(const AdRecord& ad) {
  id_ = ad.id;
  popType_ = ad.popType;
  url_ = ad.url;
  openMode_ = ad.openMode;
  CBoxStat::GetInstance().PostClick(kClickAdNotice, 1, StatisticExtra().c_str());
  HWND hwnd = Handle();
  const bool text = popType_ == kAdPopTypeText;
  SetPageStyle(hwnd, kAdTextBoxSelector, kAdDisplayStyle, text ? kAdDisplayShown : kAdDisplayHidden);
  SetPageStyle(hwnd, kAdPictureBoxSelector, kAdDisplayStyle, text ? kAdDisplayHidden : kAdDisplayShown);
  if (text) {
    SetPageValue(hwnd, kAdTitleSelector, Utf8ToWide(ad.title));
    SetPageValue(hwnd, kAdTextSelector, Utf8ToWide(ad.content));
    SetPageValue(hwnd, kAdButtonSelector, Utf8ToWide(ad.buttonText));
  } else if (!ad.content.empty()) {
    SetPageAttribute(hwnd, kAdPictureSelector, "src", Utf8ToWide(ad.content));
  }
  // A window that is reused keeps nothing of the last advertisement's close time.
  ::KillTimer(hwnd, kAdCloseTimer);
  if (ad.closeTime > 0) ::SetTimer(hwnd, kAdCloseTimer, CloseTimeMs(ad.closeTime), nullptr);
}

void AdNoticeWnd::OnTimer(UINT_PTR timerId) {
  if (timerId != kAdCloseTimer) return;
  ::KillTimer(Handle(), kAdCloseTimer);
  ::PostMessageW(Handle(), WM_CLOSE, 0, 0);
}

int AdNoticeWnd::OnClose() {
  CBoxStat::GetInstance().PostClick(kClickAdNoticeClosed, 0, StatisticExtra().c_str());
  EndModal();
  ShowCmd(SW_HIDE);
  return 1;
}

bool AdNoticeWnd::on_script_call(const char* name, UINT argc, const EngineValue*, EngineValue* result) {
  if (!IsPageCall(name, argc, kAdWebCallFunction, 0)) return false;
  OnWebCall();
  SetScriptInt(result, 0);
  return true;
}

void AdNoticeWnd::OnWebCall() {
  const std::wstring mode = Utf8ToWide(openMode_);
  const std::wstring url = Utf8ToWide(url_);
  // The server names the command: one that does not open a web page is not followed.
  if (IsAllowedAdLink(mode, url)) {
    CBoxStat::GetInstance().PostClick(kClickAdNotice, 0, StatisticExtra().c_str());
    HWND main = FindMainWindow();
    if (!UserStore::Instance().Session().IsLoggedIn()) {
      // Not logged in includes a login that is going: the link opens after the login.
      const std::pair<std::wstring, std::wstring> link{mode, url};
      CBoxApp::Instance()->SetPendingLink(&link);
      ::PostMessageW(main, WM_SHOW_LOGIN, 0, 0);
    } else {
      ::PostMessageW(main, WM_SHOW_MAIN, 0, 1);
      PostAdLink(main, mode, url);
    }
  }
  ::PostMessageW(Handle(), WM_CLOSE, 0, 0);
}

}  // namespace ludorax
