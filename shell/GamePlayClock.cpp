#include "shell/GamePlayClock.h"

#include <cstdint>
#include <ctime>

#include "shell/ShellConstants.h"

namespace ludorax {

namespace {
bool IsPlaying(const TabRecord& tab) { return tab.gameId > 0 && tab.playStart > 0; }
}  // namespace

int PlayClockNow() { return static_cast<int>(static_cast<uint32_t>(::_time64(nullptr))); }

bool ShortcutOfferDue(const TabRecord& tab, int now) {
  return IsPlaying(tab) && now - tab.playStart >= kShortcutOfferPlaySeconds;
}

const TabRecord* FirstTabDueForBinding(const std::vector<TabRecord>& tabs, int now) {
  for (const TabRecord& tab : tabs) {
    if (IsPlaying(tab) && now - tab.playStart >= tab.bindDelay) return &tab;
  }
  return nullptr;
}

}  // namespace ludorax
