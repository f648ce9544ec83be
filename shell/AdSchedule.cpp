#include "shell/AdSchedule.h"

#include <algorithm>
#include <climits>

#include "shell/AdConstants.h"

namespace ludorax {

namespace {

// A server's minutes as seconds, held inside an int.
int DelaySeconds(int minutes) {
  const int64_t seconds = static_cast<int64_t>(minutes) * kSecondsPerMinute;
  return static_cast<int>(std::clamp<int64_t>(seconds, INT_MIN, INT_MAX));
}

}  // namespace

void AdSchedule::Plan(const std::vector<int>& minutes, int shownToday) {
  slots_.clear();
  const int left = kAdsPerDay - std::max(shownToday, 0);
  for (size_t i = 0; i < minutes.size() && static_cast<int>(i) < left; ++i) {
    slots_.push_back(AdSlot{static_cast<int>(i) + 1, DelaySeconds(minutes[i]), AdSlotState::kWaiting});
  }
}

void AdSchedule::Step(int64_t secondsSinceLogin, const std::function<void(int number)>& request) {
  slots_.erase(std::remove_if(slots_.begin(), slots_.end(),
                              [](const AdSlot& slot) { return slot.state == AdSlotState::kDone; }),
               slots_.end());
  for (AdSlot& slot : slots_) {
    if (slot.state == AdSlotState::kRequested || secondsSinceLogin < slot.delay) continue;
    if (slot.state == AdSlotState::kFailed) ++slot.number;
    if (slot.number > kAdLastSlotNumber) {
      slot.state = AdSlotState::kDone;
      continue;
    }
    slot.state = AdSlotState::kRequested;
    request(slot.number);
  }
}

void AdSchedule::Settle(bool shown) {
  for (AdSlot& slot : slots_) {
    if (slot.state != AdSlotState::kRequested) continue;
    slot.state = shown ? AdSlotState::kDone : AdSlotState::kFailed;
    return;
  }
}

}  // namespace ludorax
