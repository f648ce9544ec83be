#include "component/WaitCounter.h"

namespace ludorax {

void AcquireWaitCounter(CAsyncWorkFlow* flow, WaitCounter* gate) {
  while (*gate <= 0) WaitForSignal(flow, gate);
  --*gate;
}

void ReleaseWaitCounter(WaitCounter* gate) noexcept {
  if ((*gate)++ == 0) BroadcastSignal(gate);
}

}  // namespace ludorax
