#include "shell/LoginWindow.h"

#include <string>

#include "accounts/AccountRecords.h"
#include "accounts/UserSession.h"
#include "accounts/UserStore.h"
#include "shared/BoxStat.h"
#include "shared/BrowserConstants.h"
#include "shared/ConfigIds.h"
#include "shared/ConfigXml.h"
#include "shared/TextHelpers.h"
#include "shared/WindowHelpers.h"
#include "shell/AccountWindowConstants.h"
#include "shell/MainWindowMessages.h"
#include "shell/PageDom.h"
#include "shell/PopupBrowser.h"
#include "shell/PopupManager.h"
#include "shell/SciterEngine.h"
#include "shell/SharedPageFunctions.h"

namespace ludorax {

namespace {

loginWindow* g_liveLoginWindow = nullptr;  // UI thread only

}  // namespace

loginWindow* loginWindow::Live() { return g_liveLoginWindow; }

loginWindow::loginWindow() : AccountPopDialog(kPopupLoginWindow) {
  const SIZE corners = CConfigXml::GetInstance().GetSize(kSizeCornerRounding);
  SetCornerRounding(corners.cx, corners.cy, corners.cx, corners.cy);
  SetDragByBackground(true);
  g_liveLoginWindow = this;
  CreateCentered(kLoginWindowWidth, kLoginWindowHeight, kLoginWindowTitle, FindMainWindow());
}

loginWindow::~loginWindow() {
  if (g_liveLoginWindow == this) g_liveLoginWindow = nullptr;
}

void loginWindow::OnCreate() {
  HWND hwnd = Handle();
  SciterEngine().SciterSetOption(hwnd, ENGINE_OPTION_DEBUG_MODE, 1);
  LoadPage(kLoginPage);
  for (const RememberedAccount& account : UserStore::Instance().SavedAccounts()) {
    if (FieldText(account.record.name).empty()) continue;
    if (account.record.lastUsed) {
      selectedUserId_ = account.record.userId;
      FillAccountFields(account, true);
    }
    AppendListItem(account.record.kind == kPartnerAccountKind ? kPartnerForm : kPortalForm, account);
  }
  ::ShowWindow(hwnd, SW_HIDE);  // the modal run shows it
}

void loginWindow::ShowTip(const std::wstring& text) {
  HWND hwnd = Handle();
  // Text, never markup: the tip is the portal's message.
  SetPageText(hwnd, kLoginTipSelector, text);
  SetPageStyle(hwnd, kLoginTipSelector, "display", L"block");
}

bool loginWindow::on_script_call(const char* name, UINT argc, const EngineValue* argv, EngineValue* result) {
  if (argc > 0 && !argv) return false;
  if (IsPageCall(name, argc, "addtab", 0) || IsPageCall(name, argc, "closeself", 0)) {
    ::PostMessageW(Handle(), WM_CLOSE, 0, 0);
    SetScriptInt(result, 0);
  } else if (IsPageCall(name, argc, "md5str", 1)) {
    ScriptMd5Str(argv[0], result);
  } else if (IsPageCall(name, argc, "loginok", 4)) {
    OnLoginOk(argv);
    SetScriptInt(result, 0);
  } else if (IsPageCall(name, argc, "jumpurl", 1)) {
    ScriptJumpUrl(argv[0], result);
  } else if (IsPageCall(name, argc, "openoauth", 1)) {
    SetScriptInt(result, 0);
    OpenOAuth(EngineValueText(argv[0]));  // this object may be gone when it returns
  } else if (IsPageCall(name, argc, "seluser", 1) || IsPageCall(name, argc, "seluser1", 1)) {
    SelectUser(EngineValueText(argv[0]), IsPageCall(name, argc, "seluser1", 1));
    SetScriptInt(result, 0);
  } else if (IsPageCall(name, argc, "deluser", 1) || IsPageCall(name, argc, "deluser1", 1)) {
    DeleteUser(EngineValueText(argv[0]), IsPageCall(name, argc, "deluser1", 1));
    SetScriptInt(result, 0);
  } else if (IsPageCall(name, argc, "checkuser", 1)) {
    CheckUser(EngineValueText(argv[0]));
    SetScriptInt(result, 0);
  } else if (IsPageCall(name, argc, "gettype", 0)) {
    SetScriptText(result, kLoginTypeText);
  } else if (IsPageCall(name, argc, "getformid", 0)) {
    ScriptGetFormId(result);
  } else if (IsPageCall(name, argc, "getchannel", 0)) {
    ScriptGetChannel(result);
  } else if (IsPageCall(name, argc, "closegame", 1)) {
    ScriptCloseGame(argv[0], result);
  } else if (IsPageCall(name, argc, "sendUrl", 1)) {
    ScriptSendUrl(argv[0], result);
  } else if (IsPageCall(name, argc, "userstat", 1)) {
    OnUserStat(EngineValueText(argv[0]));
    SetScriptInt(result, 0);
  } else if (IsPageCall(name, argc, "get_box_version", 0)) {
    SetScriptText(result, kClientVersion);
  } else {
    return false;
  }
  return true;
}

void loginWindow::OnLoginOk(const EngineValue* argv) {
  // A reply the session refuses still closes the window: the main window stays logged out.
  UserStore::Instance().Session().Login(EngineValueFlag(argv[0]), EngineValueFlag(argv[1]),
                                        WideToUtf8(EngineValueText(argv[2])), EngineValueFlag(argv[3]) ? 1 : 0, false);
  ::PostMessageW(Handle(), WM_CLOSE, 0, 0);
}

void loginWindow::OpenOAuth(const std::wstring& platform) {
  for (const PartnerSignIn& signIn : kPartnerSignIns) {
    if (platform != signIn.platform) continue;
    PopupManager& popups = PopupManager::Instance();
    if (BasePopDialog* open = popups.Find(signIn.popup, false)) {
      ::BringWindowToTop(open->Handle());
      return;
    }
    BasePopDialog* popup = popups.FindOrCreate(signIn.popup, 0);
    auto* browser = dynamic_cast<IPopupBrowser*>(popup);
    if (!browser || !::IsWindow(popup->Handle())) return;
    browser->Navigate(CConfigXml::GetInstance().GetUrl(signIn.urlId) + kBoxNumberParameter + kClientVersion);
    CenterInParent(popup->Handle());
    // A finished sign-in closes the pop-up and this window during the run: nothing of
    // either is used after it.
    popup->RunModal();
    return;
  }
}

void loginWindow::OnUserStat(const std::wstring& name) {
  for (const LoginStatistic& statistic : kLoginStatistics) {
    if (name == statistic.name) {
      CBoxStat::GetInstance().PostClick(statistic.click, 0, nullptr);
      return;
    }
  }
}

}  // namespace ludorax
