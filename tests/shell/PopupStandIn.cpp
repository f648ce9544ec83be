#include "tests/shell/PopupStandIn.h"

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
}

StandInFactory::~StandInFactory() {
  CloseAllPopups();
  PopupManager::Instance().SetDialogFactory(nullptr);
}

bool CloseAllPopups() {
  PopupManager& popups = PopupManager::Instance();
  popups.CloseType(kPopupAnyType, true);
  return PumpUntil([&popups] { return popups.Types().empty(); }, 5000);
}

}  // namespace ludorax::testing
