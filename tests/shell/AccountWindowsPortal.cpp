#include "tests/shell/AccountWindowsPortal.h"

#include <string>

#include "accounts/UserStore.h"
#include "shared/BoxStat.h"
#include "shell/MainWindowMessages.h"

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

void ForgetAllAccounts() {
  UserStore& store = UserStore::Instance();
  std::vector<int64_t> ids;
  for (const RememberedAccount& account : store.SavedAccounts()) ids.push_back(account.record.userId);
  for (int64_t id : ids) store.DeleteAccount(id);
}

}  // namespace ludorax::testing
