// Gates with a number of free units that workflows wait for, one unit per holder.
// UI thread.
#pragma once

#include <cstdint>

#include "component/AsyncWorkFlow.h"

namespace ludorax {

// The count of free units; its address is the signal key of a unit coming free.
using WaitCounter = int32_t;

// Waits while no unit is free, then takes one.
void AcquireWaitCounter(CAsyncWorkFlow* flow, WaitCounter* gate);

// Gives a unit back; when none was free, waiters are signalled.
void ReleaseWaitCounter(WaitCounter* gate) noexcept;

// Holds one unit for its scope, also when a cancellation unwinds through it. A waiter
// cancelled before it got the unit holds nothing and gives nothing back.
class WaitCounterUnit {
 public:
  WaitCounterUnit(CAsyncWorkFlow* flow, WaitCounter* gate) {
    AcquireWaitCounter(flow, gate);
    gate_ = gate;  // armed only once taken
  }
  ~WaitCounterUnit() {
    if (gate_) ReleaseWaitCounter(gate_);
  }
  WaitCounterUnit(const WaitCounterUnit&) = delete;
  WaitCounterUnit& operator=(const WaitCounterUnit&) = delete;

 private:
  WaitCounter* gate_ = nullptr;
};

}  // namespace ludorax
