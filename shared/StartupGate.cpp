#include "shared/StartupGate.h"

#include "shared/Holders.h"

namespace ludorax {

namespace {

// Manual-reset, made open. Without the event nobody ever waits.
HANDLE GateEvent() noexcept {
  static const UniqueHandle event(::CreateEventW(nullptr, TRUE, TRUE, nullptr));
  return event.Get();
}

}  // namespace

void CloseStartupGate() noexcept {
  if (HANDLE event = GateEvent()) ::ResetEvent(event);
}

void OpenStartupGate() noexcept {
  if (HANDLE event = GateEvent()) ::SetEvent(event);
}

void WaitForStartupGate(DWORD timeoutMs) noexcept {
  if (HANDLE event = GateEvent()) ::WaitForSingleObject(event, timeoutMs);
}

}  // namespace ludorax
