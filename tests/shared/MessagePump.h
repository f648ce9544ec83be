// Waits on the test thread while handling its messages, so that workers that send to a
// window of this thread can finish.
#pragma once

#include <windows.h>

#include <functional>

namespace ludorax::testing {

inline bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs) {
  DWORD start = ::GetTickCount();
  while (!done()) {
    DWORD elapsed = ::GetTickCount() - start;
    if (elapsed >= timeoutMs) return false;
    // Short slices: some conditions are met by other threads without any message.
    DWORD slice = timeoutMs - elapsed < 10 ? timeoutMs - elapsed : 10;
    ::MsgWaitForMultipleObjectsEx(0, nullptr, slice, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    }
  }
  return true;
}

// Handles this thread's messages for that long.
inline void PumpFor(DWORD ms) {
  PumpUntil([] { return false; }, ms);
}

}  // namespace ludorax::testing
