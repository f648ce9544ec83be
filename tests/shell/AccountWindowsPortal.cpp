#include "tests/shell/AccountWindowsPortal.h"

#include <string>

#include "accounts/UserStore.h"
#include "shared/BoxStat.h"
#include "shell/MainWindowMessages.h"
#include "shell/PageDom.h"
#include "shell/SciterEngine.h"
#include "shell/WindowBaseMessage.h"

namespace ludorax::testing {

namespace {

// The pages send their portal requests to the test's server; the windows send statistics.
class AccountPortal : public TestPortal {
 public:
  AccountPortal()
      : TestPortal(ShippedConfig(kAccountTestMainTitle), {"/stat/click", "/stat/event", "/api/session/end", "/api/ads/schedule"},
                   {{L"res\\html\\js\\portal.js", std::string("var PORTAL_HOME = \"") + kPortalAddress + "\";\n"}}) {}
  void SetUp() override {
    TestPortal::SetUp();
    CBoxStat::GetInstance().Start();
  }
};
const auto* const g_portal = ::testing::AddGlobalTestEnvironment(new AccountPortal);

}  // namespace

LRESULT StandInMain::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, bool* handled) {
  switch (message) {
    case WM_CLOSE_GAME:
    case WM_ACCOUNT_CLOSED:
    case WM_SHOW_LOGIN:
    case WM_SHOW_GUESTREG:
    case WM_SHOW_BIND:
    case WM_LOGIN_CHANGED:
    case WM_USER_CHANGED:
      received.push_back({message, wParam, lParam});
      *handled = true;
      return 0;
    default:
      return SciterBaseDialog::HandleMessage(message, wParam, lParam, handled);
  }
}

std::vector<ReceivedMessage> StandInMain::Received(UINT message) const {
  std::vector<ReceivedMessage> found;
  for (const ReceivedMessage& m : received)
    if (m.message == message) found.push_back(m);
  return found;
}

std::wstring CallPage(WindowBaseMessage& window, const char* name, const std::vector<std::wstring>& arguments) {
  const SciterApiTable& engine = SciterEngine();
  std::vector<EngineValue> argv(arguments.size());
  for (size_t i = 0; i < arguments.size(); ++i) {
    engine.ValueInit(&argv[i]);
    engine.ValueStringDataSet(&argv[i], arguments[i].c_str(), static_cast<UINT>(arguments[i].size()), 0);
  }
  EngineValue result;
  engine.ValueInit(&result);
  const bool handled = window.on_script_call(name, static_cast<UINT>(argv.size()), argv.data(), &result);
  std::wstring text = handled ? EngineValueText(result) : L"(unhandled)";
  engine.ValueClear(&result);
  for (EngineValue& value : argv) engine.ValueClear(&value);
  return text;
}

void ForgetAllAccounts() {
  UserStore& store = UserStore::Instance();
  std::vector<int64_t> ids;
  for (const RememberedAccount& account : store.SavedAccounts()) ids.push_back(account.record.userId);
  for (int64_t id : ids) store.DeleteAccount(id);
}

}  // namespace ludorax::testing
