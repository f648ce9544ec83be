#include "shell/LoginWorker.h"

#include <cstring>
#include <ctime>
#include <memory>

#include "accounts/UserSession.h"
#include "accounts/UserStore.h"
#include "shared/ConfigIds.h"
#include "shared/ConfigXml.h"
#include "shared/DebugTrace.h"
#include "shared/HttpConstants.h"
#include "shared/HttpParam.h"
#include "shared/HttpRequestMgr.h"
#include "shared/PostedPayload.h"
#include "shared/StartupGate.h"
#include "shared/TextHelpers.h"
#include "shell/MainWindowMessages.h"
#include "shell/ShellConstants.h"

namespace ludorax {

LoginWorker::LoginWorker(UserSession& session, UserStore& store, const CConfigXml& config, IHttpRequestMgr& http)
    : session_(session), store_(store), config_(config), http_(http) {}

LoginWorker::~LoginWorker() { Join(); }

bool LoginWorker::Start(HWND window, const LaunchParams& launch, bool withRequests) {
  if (running_.exchange(true)) return false;
  thread_.Join();  // the previous run has ended; release its handle
  window_ = window;
  launch_ = launch;
  withRequests_ = withRequests;
  session_.SetBusy(true);
  if (!thread_.Start(BindMember(this, &LoginWorker::Run))) {
    TraceDebug(L"LoginWorker: no thread for the login");
    session_.SetBusy(false);
    running_ = false;
    return false;
  }
  return true;
}

void LoginWorker::Join() { thread_.Join(); }

void LoginWorker::Run() {
  WaitForStartupGate();
  try {
    const LaunchParams launch = launch_;
    session_.SetLaunchSource(launch.from);  // the automatic login tells the portal where the start came from
    const bool hasTicket = !launch.uid.empty() && !launch.userSid.empty();
    bool result = false;
    bool loggedIn = hasTicket && !store_.HasAutoLoginAccount() &&
                    session_.LoginWithUserInfo(launch.userSid, launch.uid, launch.aid, launch.channel);
    if (!loggedIn) {
      std::string tip;
      bool autoLoggedIn = session_.AutoLogin(&tip);
      if (!tip.empty()) {
        session_.SetBusy(false);
        auto text = std::make_unique<char[]>(tip.size() + 1);
        std::memcpy(text.get(), tip.c_str(), tip.size() + 1);
        PostPayload(window_, WM_SHOW_LOGIN, 0, std::move(text));
        running_ = false;
        return;
      }
      if (autoLoggedIn) {
        result = true;
      } else if (hasTicket || !launch.url.empty() || (store_.SavedAccounts().empty() && launch.gid > 0)) {
        result = session_.GuestLogin();
      }
      if (!result) {
        session_.SetBusy(false);
        ::PostMessageW(window_, WM_SHOW_LOGIN, 0, 0);
      }
    }
    if (withRequests_) RequestStartupData();
  } catch (...) {
    TraceDebug(L"LoginWorker: the login failed");
    session_.SetBusy(false);
  }
  running_ = false;
}

void LoginWorker::RequestStartupData() const {
  auto updateUrl = config_.FormatUrl(kUrlUpdateCheck, {kUpdateCheckVersion, static_cast<long long>(std::time(nullptr))});
  if (updateUrl) {
    http_.Post(std::make_unique<HttpParam>(kHttpGet, WideToUtf8(*updateUrl).c_str(), "", window_, WM_HTTP_UPDATE_CHECK));
  }
  std::string adsUrl = WideToUtf8(config_.GetUrl(kUrlBottomAds));
  if (!adsUrl.empty()) {
    http_.Post(std::make_unique<HttpParam>(kHttpGet, adsUrl.c_str(), "", window_, WM_HTTP_BOTTOM_ADS));
  }
}

}  // namespace ludorax
