#include "shell/GuestRegWindow.h"

#include <memory>
#include <string>
#include <utility>

#include "accounts/ApiReplyParsers.h"
#include "accounts/UserSession.h"
#include "accounts/UserStore.h"
#include "shared/BoxStat.h"
#include "shared/BrowserConstants.h"
#include "shared/ConfigIds.h"
#include "shared/ConfigXml.h"
#include "shared/HttpAsynNotice.h"
#include "shared/HttpConstants.h"
#include "shared/HttpParam.h"
#include "shared/HttpRequestMgr.h"
#include "shared/TextHelpers.h"
#include "shared/WindowHelpers.h"
#include "shell/AccountWindowConstants.h"
#include "shell/MainWindowMessages.h"
#include "shell/PageDom.h"
#include "shell/PopupManager.h"
#include "shell/SciterEngine.h"
#include "shell/SharedPageFunctions.h"
#include "shell/TipMarkup.h"

namespace ludorax {

namespace {

GuestRegWindow* g_liveGuestRegWindow = nullptr;  // UI thread only
bool g_guestModeOpened = false;    // UI thread only

// The binding-page pop-up (type 9) when it is open, else the main window.
HWND GuestWindowParent() {
  if (const BasePopDialog* bindPopup = PopupManager::Instance().Find(kPopupBindBrowser, false)) {
    if (::IsWindow(bindPopup->Handle())) return bindPopup->Handle();
  }
  return FindMainWindow();
}

GuestRegFactory& TheGuestRegFactory() {
  static GuestRegFactory factory;  // UI thread only; empty: the real window
  return factory;
}

}  // namespace

void SetGuestRegFactory(GuestRegFactory factory) { TheGuestRegFactory() = std::move(factory); }

std::unique_ptr<BasePopDialog> MakeGuestRegDialog(int gameId, int serverId, bool guestMode) {
  if (const GuestRegFactory& factory = TheGuestRegFactory()) return factory(gameId, serverId, guestMode);
  return std::make_unique<GuestRegWindow>(gameId, serverId, guestMode);
}

GuestRegWindow* GuestRegWindow::Live() { return g_liveGuestRegWindow; }

bool GuestRegWindow::GuestModeOpened() { return g_guestModeOpened; }

void GuestRegWindow::ResetGuestModeOpenedForTest() { g_guestModeOpened = false; }

GuestRegWindow::GuestRegWindow(int gameId, int serverId, bool guestMode)
    : AccountPopDialog(kPopupGuestReg), gameId_(gameId), serverId_(serverId), guestMode_(guestMode) {
  const CConfigXml& config = CConfigXml::GetInstance();
  const SIZE corners = config.GetSize(kSizeCornerRounding);
  SetCornerRounding(corners.cx, corners.cy, corners.cx, corners.cy);
  SetDragByBackground(true);
  if (!g_guestModeOpened) g_guestModeOpened = guestMode;
  const SIZE size = config.GetSize(guestMode ? kSizeGuestWindow : kSizeGuestBindWindow);
  CreateCentered(size.cx, size.cy, kGuestWindowTitle, GuestWindowParent());
}

GuestRegWindow::~GuestRegWindow() {
  if (g_liveGuestRegWindow == this) g_liveGuestRegWindow = nullptr;
}

void GuestRegWindow::OnCreate() {
  HWND hwnd = Handle();
  g_liveGuestRegWindow = this;
  SciterEngine().SciterSetOption(hwnd, ENGINE_OPTION_DEBUG_MODE, 1);
  if (guestMode_) {
    LoadPage(kGuestPage);
    UserStore& store = UserStore::Instance();
    if (store.changeWindowType) {
      CallPageFunction(hwnd, kPageChangeWindowType, {});
      store.changeWindowType = false;
    }
  } else {
    LoadPage(kGuestBindPage);
    const std::wstring url = CConfigXml::GetInstance().GetUrl(kUrlBindTip);
    if (!url.empty()) {
      HttpRequestMgr::GetInstance().Post(
          std::make_unique<HttpParam>(kHttpGet, WideToAnsi(url).c_str(), "", hwnd, WM_GUEST_TIP_REPLY));
    }
  }
  ::ShowWindow(hwnd, SW_HIDE);  // the modal run shows it
}

LRESULT GuestRegWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, bool* handled) {
  if (message == WM_GUEST_TIP_REPLY) OnTipReply(wParam, lParam);
  // May delete this object (WM_DESTROY): nothing of it is used afterwards.
  return BasePopDialog::HandleMessage(message, wParam, lParam, handled);
}

void GuestRegWindow::OnTipReply(WPARAM ok, LPARAM text) {
  // Any program can send this message number: only a reply our request worker is
  // delivering right now is read.
  const auto* reply = reinterpret_cast<const char*>(text);
  if (ok != 1 || !reply || !IsReplyInDelivery(reply)) return;
  std::string tip;
  if (!ParseGuestTip(reply, &tip) || tip.empty()) return;
  SetPageHtml(Handle(), kGuestTipSelector, CleanTipMarkup(tip));
}

bool GuestRegWindow::on_script_call(const char* name, UINT argc, const EngineValue* argv, EngineValue* result) {
  if (argc > 0 && !argv) return false;
  if (IsPageCall(name, argc, "userstat", 1)) {
    CBoxStat::GetInstance().PostClick(kClickGuestPage, 0, nullptr);
    SetScriptInt(result, 0);
  } else if (IsPageCall(name, argc, "md5str", 1)) {
    ScriptMd5Str(argv[0], result);
  } else if (IsPageCall(name, argc, "loginok", 3)) {
    OnLoginOk(argv);
    SetScriptInt(result, 0);
  } else if (IsPageCall(name, argc, "gettype", 0)) {
    SetScriptText(result, kGuestTypeText);
  } else if (IsPageCall(name, argc, "getgameid", 0)) {
    ScriptGetGameId(gameId_, result);
  } else if (IsPageCall(name, argc, "getserverid", 0)) {
    ScriptGetServerId(serverId_, result);
  } else if (IsPageCall(name, argc, "getchannel", 0)) {
    ScriptGetChannel(result);
  } else if (IsPageCall(name, argc, "gotologin", 0)) {
    SetScriptInt(result, 0);
  } else if (IsPageCall(name, argc, "getformid", 0)) {
    ScriptGetFormId(result);
  } else if (IsPageCall(name, argc, "closegame", 1)) {
    ScriptCloseGame(argv[0], result);
  } else if (IsPageCall(name, argc, "jumpurl", 1)) {
    ScriptJumpUrl(argv[0], result);
  } else if (IsPageCall(name, argc, "gettoken", 0)) {
    // Only the window's own pages, which load no remote script, can call this.
    SetScriptText(result, AnsiToWide(UserStore::Instance().Session().GetToken()));
  } else if (IsPageCall(name, argc, "get_box_version", 0)) {
    SetScriptText(result, kClientVersion);
  } else if (IsPageCall(name, argc, "loginbox", 0)) {
    OnLoginBox();
    SetScriptInt(result, 0);
  } else if (IsPageCall(name, argc, "iszfloign", 1)) {
    logIn_ = EngineValueFlag(argv[0]);
    SetScriptInt(result, 0);
  } else if (IsPageCall(name, argc, "sendUrl", 1)) {
    ScriptSendUrl(argv[0], result);
  } else if (IsPageCall(name, argc, "popmsggame", 0)) {
    SetScriptInt(result, 0);
    OnPopGameMessage();  // this object may be gone when it returns
  } else {
    return false;
  }
  return true;
}

void GuestRegWindow::OnLoginOk(const EngineValue* argv) {
  UserSession& session = UserStore::Instance().Session();
  const std::string user = WideToUtf8(EngineValueText(argv[2]));
  if (logIn_) {
    session.Login(EngineValueFlag(argv[0]), EngineValueFlag(argv[1]), user, 0, true);
  } else {
    session.UpdateUser(user);
  }
  ::PostMessageW(Handle(), WM_CLOSE, 0, 0);
}

void GuestRegWindow::OnLoginBox() {
  CallPageFunction(Handle(), kPageCloseBox, {});
  // Posted, not sent: sent, the login window's modal run would happen inside this page
  // call, and a finished login closes this window under it.
  if (HWND main = FindMainWindow()) ::PostMessageW(main, WM_SHOW_LOGIN, 0, 0);
}

void GuestRegWindow::OnPopGameMessage() {
  // The ancestors come back and the main window hears of the close before the game
  // message pop-up takes over the modal run; the window itself closes by the post.
  EndModal();
  ::PostMessageW(Handle(), WM_CLOSE, 0, 0);
  // From here this window (and this object) may go at any message: nothing of it is used.
  BasePopDialog* message = PopupManager::Instance().Find(kPopupGameMessage, true, kGameMessageFromGuestWindow);
  if (message && ::IsWindow(message->Handle())) message->RunModal();
}

}  // namespace ludorax
