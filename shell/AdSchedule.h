// AdSchedule: the slots of a login's pop-up advertisements. The server's schedule gives a
// delay after the login for each slot; when a slot comes due its advertisement is asked
// for by slot number, and a slot whose advertisement could not be shown asks for the next
// number at the next step, until the numbers run out. Time comes in from the caller, so
// the rules run without a clock or a window. UI thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace ludorax {

enum class AdSlotState : int {
  kFailed = -1,    // the next step asks for the next slot number
  kWaiting = 0,
  kDone = 1,       // dropped at the next step
  kRequested = 2,  // until its reply comes
};

struct AdSlot {
  int number = 0;
  int delay = 0;  // seconds after the login
  AdSlotState state = AdSlotState::kWaiting;
};

class AdSchedule {
 public:
  // Replaces the slots with one per entry of the server's schedule (minutes after the
  // login), numbered from 1, as many as `shownToday` leaves of the day's advertisements.
  void Plan(const std::vector<int>& minutes, int shownToday);
  // One step, `secondsSinceLogin` after the login: done slots go, and each waiting or failed
  // slot that is due is asked for through `request` (slot number), or dropped when it has
  // no number left to ask for.
  void Step(int64_t secondsSinceLogin, const std::function<void(int number)>& request);
  // The reply to the first slot asked for: done when its advertisement was shown, else failed.
  void Settle(bool shown);
  void Clear() { slots_.clear(); }
  bool Empty() const { return slots_.empty(); }
  const std::vector<AdSlot>& Slots() const { return slots_; }

 private:
  std::vector<AdSlot> slots_;
};

}  // namespace ludorax
