// Stand-in pop-ups for the manager's tests, made through its dialog-factory seam: plain
// windows of the one window class (or none, for a dialog whose window was not made) that
// record, in one log, what reaches them as "<what> <type>".
#pragma once

#include <windows.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "shell/BasePopDialog.h"
#include "shell/PopupManager.h"

namespace ludorax::testing {

std::vector<std::string>& PopupLog();

class StandInPopup final : public BasePopDialog {
 public:
  StandInPopup(PopupType type, bool withWindow) : BasePopDialog(type) {
    if (withWindow) Create(10 * (type % 20), 10, 120, 90, L"", nullptr);
    made_ = true;  // what the window's creation sends is not recorded
  }
  ~StandInPopup() override { Record("deleted"); }

  // A modal run is recorded, not run: the tests go on at once.
  int RunModal() override {
    Record("RunModal");
    return 0;
  }
  void Show(bool show) override {
    Record(show ? "Show" : "Hide");
    BasePopDialog::Show(show);
  }
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, bool* handled) override {
    if (message == WM_MOVE) Record("WM_MOVE");
    if (message == WM_CLOSE) Record("WM_CLOSE");
    return BasePopDialog::HandleMessage(message, wParam, lParam, handled);
  }

 private:
  void Record(const char* what) {
    if (made_) PopupLog().push_back(std::string(what) + " " + std::to_string(GetPopupType()));
  }
  bool made_ = false;
};

// While it lives, the manager makes stand-ins (the log starts empty), and so does the guest
// window's opener; the types in `windowless` get no window.
class StandInFactory {
 public:
  explicit StandInFactory(std::set<PopupType> windowless = {});
  ~StandInFactory();
  StandInFactory(const StandInFactory&) = delete;
  StandInFactory& operator=(const StandInFactory&) = delete;

  // (type, extra) of every dialog made, in order.
  std::vector<std::pair<PopupType, int>> made;
  // The guest windows asked for, in order.
  struct GuestWindow {
    int gameId;
    int serverId;
    bool guestMode;
  };
  std::vector<GuestWindow> guestWindows;
  std::set<PopupType> windowless;
};

// Closes every pop-up and handles messages until the manager's list is empty.
bool CloseAllPopups();

}  // namespace ludorax::testing
