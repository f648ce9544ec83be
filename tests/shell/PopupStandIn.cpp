#include "tests/shell/PopupStandIn.h"

#include "shell/GuestRegWindow.h"

#include "tests/shared/MessagePump.h"

namespace ludorax::testing {

std::vector<std::string>& PopupLog() {
  static std::vector<std::string> log;
  return log;
}

StandInFactory::StandInFactory(std::set<PopupType> windowlessTypes) : windowless(std::move(windowlessTypes)) {
  PopupLog().clear();
  PopupManager::Instance().SetDialogFactory([this](PopupType type, int extra) -> std::unique_ptr<BasePopDialog> {
    made.emplace_back(type, extra);
    return std::make_unique<StandInPopup>(type, windowless.count(type) == 0);
  });
  // The guest window is made by its opener, not by the manager: a stand-in there too.
  SetGuestRegFactory([this](int gameId, int serverId, bool guestMode) -> std::unique_ptr<BasePopDialog> {
    guestWindows.push_back({gameId, serverId, guestMode});
    return std::make_unique<StandInPopup>(kPopupGuestReg, windowless.count(kPopupGuestReg) == 0);
  });
}

StandInFactory::~StandInFactory() {
  CloseAllPopups();
  PopupManager::Instance().SetDialogFactory(nullptr);
  SetGuestRegFactory(nullptr);
}

bool CloseAllPopups() {
  PopupManager& popups = PopupManager::Instance();
  popups.CloseType(kPopupAnyType, true);
  return PumpUntil([&popups] { return popups.Types().empty(); }, 5000);
}

}  // namespace ludorax::testing
