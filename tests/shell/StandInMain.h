// The main window as the pop-ups find it (the one window class, the configured title),
// standing in for the real one: it records the requests posted to it, and takes and keeps
// the page events of pop-up browsers as the real one would.
#pragma once

#include <windows.h>

#include <algorithm>
#include <iterator>
#include <vector>

#include "shared/BrowserConstants.h"
#include "shared/BrowserEventMsg.h"
#include "shell/MainWindowMessages.h"
#include "shell/SciterBaseDialog.h"

namespace ludorax::testing {

class StandInMain : public SciterBaseDialog {
 public:
  struct Request {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool operator==(const Request&) const = default;
  };

  StandInMain() : SciterBaseDialog(kDialogStyle, 0) {}
  void OnCreate() override {}
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, bool* handled) override {
    if (message == WM_BROWSER_EVENT) {
      if (auto event = TakeBrowserEvent(wParam)) events.push_back(*event);
      *handled = true;
      return 0;
    }
    if (std::find(std::begin(kRecorded), std::end(kRecorded), message) != std::end(kRecorded)) {
      posted.push_back(message);
      requests.push_back({message, wParam, lParam});
      *handled = true;
      return 0;
    }
    return SciterBaseDialog::HandleMessage(message, wParam, lParam, handled);
  }

  // The ids, and the whole requests, in the order they came.
  std::vector<UINT> posted;
  std::vector<Request> requests;
  std::vector<BrowserEventMsg> events;

 private:
  static constexpr UINT kRecorded[] = {WM_SHOW_BIND,  WM_SHOW_BIND_NOTICE, WM_HOTKEY,      WM_SHOW_LOGIN,
                                       WM_SHOW_GUESTREG, WM_LOGOUT,         WM_CLOSE_GAME, WM_QUIT,
                                       WM_SHOW_MAIN};
};

}  // namespace ludorax::testing
