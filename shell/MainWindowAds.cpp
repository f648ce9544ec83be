// The main window's advertisements: the bottom advertisements that take turns on its page,
// and the day's schedule of pop-up advertisements after a login. Their requests are sent
// at the login; the replies come from the request worker, only for a request that
// succeeded with a text, and are read during the call.
#include "shell/MainWindow.h"

#include <ctime>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "accounts/ApiRecords.h"
#include "accounts/ApiReplyParsers.h"
#include "accounts/UserSession.h"
#include "accounts/UserStore.h"
#include "shared/ConfigIds.h"
#include "shared/ConfigXml.h"
#include "shared/HttpConstants.h"
#include "shared/HttpParam.h"
#include "shared/HttpRequestMgr.h"
#include "shared/SetupConf.h"
#include "shared/TextHelpers.h"
#include "shell/AdConstants.h"
#include "shell/AdDayBook.h"
#include "shell/AdNoticeWnd.h"
#include "shell/BoxApp.h"
#include "shell/MainWindowMessages.h"
#include "shell/PageDom.h"
#include "shell/PopupManager.h"
#include "shell/ShellConstants.h"

namespace ludorax {

// ---- Bottom advertisements ----

void window::OnBottomAdsReply(const char* text) {
  std::vector<LinkEntry> entries;
  ParseLinkEntries(text ? text : "", &entries);
  bottomAds_.Replace(std::move(entries));
  if (bottomAds_.Count() > 0) RotateBottomAd();
  if (bottomAds_.Count() > 1) ::SetTimer(Handle(), kTimerBottomAd, kTimerBottomAdMs, nullptr);
}

void window::RotateBottomAd() {
  const LinkEntry* entry = bottomAds_.Next();
  if (!entry) return;
  HWND hwnd = Handle();
  if (!entry->name.empty()) SetPageValue(hwnd, kBottomAdSelector, Utf8ToWide(entry->name));
  if (!entry->textColor.empty()) {
    SetPageStyle(hwnd, kBottomAdSelector, kBottomAdColorStyle, Utf8ToWide(entry->textColor));
  }
}

void window::ClickBottomAd() {
  if (const LinkEntry* entry = bottomAds_.InView()) OpenBottomAdEntry(Handle(), *entry);
}

// ---- The day's pop-up advertisements ----

void window::OnAdScheduleReply(const char* text) {
  const int shown = BeginAdDay(*CSetupConf::GetInstance(), ::_time64(nullptr));
  if (shown >= kAdsPerDay) return;
  std::vector<int> minutes;
  ParseAdSchedule(text ? text : "", &minutes);
  adSchedule_.Plan(minutes, shown);
  if (!adSchedule_.Empty()) ::SetTimer(Handle(), kTimerAdSchedule, kTimerAdScheduleMs, nullptr);
}

void window::StepAdSchedule() {
  if (!UserStore::Instance().Session().IsLoggedIn()) {
    adSchedule_.Clear();
  } else {
    const int64_t sinceLogin = ::_time64(nullptr) - CBoxApp::Instance()->LoginTime();
    adSchedule_.Step(sinceLogin, [this](int number) { RequestAdContent(number); });
  }
  if (adSchedule_.Empty()) ::KillTimer(Handle(), kTimerAdSchedule);
}

void window::RequestAdContent(int slotNumber) {
  const long long userId = UserStore::Instance().Session().Current().userId;
  const auto url = CConfigXml::GetInstance().FormatUrl(kUrlAdContent, {userId, slotNumber});
  if (!url) return;
  HttpRequestMgr::GetInstance().Post(
      std::make_unique<HttpParam>(kHttpGet, WideToUtf8(*url).c_str(), "", Handle(), WM_HTTP_AD_CONTENT));
}

void window::OnAdContentReply(const char* text) {
  bool shown = false;
  AdRecord ad;
  CSetupConf& settings = *CSetupConf::GetInstance();
  if (ParseAdNotices(text ? text : "", &ad) && !WasAdShownToday(settings, ad.id)) {
    // The window of the last advertisement, when it is still open, shows this one.
    auto* notice = dynamic_cast<AdNoticeWnd*>(PopupManager::Instance().Find(kPopupAdNotice, true));
    if (notice && ::IsWindow(notice->Handle())) {
      RecordAdShown(settings, ad.id);
      notice->ShowCmd(SW_HIDE);
      notice->ShowAd(ad);
      notice->ShowCmd(SW_SHOW);
      shown = true;
    }
  }
  adSchedule_.Settle(shown);
}

}  // namespace ludorax
