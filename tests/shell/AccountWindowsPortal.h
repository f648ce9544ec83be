// The portal of the account window tests: the shipped config.xml with its portal at the
// test's local server and the main window titled for these tests, and the pages'
// portal.js pointing there. A stand-in main window records what the account windows post
// or send to it. Helpers that the account window tests share.
#pragma once

#include "tests/shell/TestPortal.h"  // winsock2 before windows.h

#include <string>
#include <vector>

#include "accounts/UserSession.h"
#include "accounts/UserStore.h"
#include "outside/htmlengine/SciterApi.h"
#include "shell/PopupManager.h"
#include "shell/SciterBaseDialog.h"

namespace ludorax::testing {

inline constexpr wchar_t kAccountTestMainTitle[] = L"Ludorax account test";

// A message the stand-in main window got, with its parameters.
struct ReceivedMessage {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

// The main window as the account windows find it (the one window class, the configured
// title). It records the messages of the account windows' roads and takes them.
class StandInMain : public SciterBaseDialog {
 public:
  StandInMain() : SciterBaseDialog(kDialogStyle, 0) {}
  void OnCreate() override {}
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, bool* handled) override;
  // The recorded messages of that number, in order.
  std::vector<ReceivedMessage> Received(UINT message) const;

  std::vector<ReceivedMessage> received;
};

// The live session and pop-ups that the account windows work on.
inline UserSession& Session() { return UserStore::Instance().Session(); }
inline PopupManager& Popups() { return PopupManager::Instance(); }

// Removes every remembered account from the user store.
void ForgetAllAccounts();

}  // namespace ludorax::testing
