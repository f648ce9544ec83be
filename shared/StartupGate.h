// Work that the main window's first paint does not need waits until the window is on the
// screen: the workers that start around the window's creation (statistics, the login,
// plug-in repair) hold their first request at the gate, so that the window's creation and
// first paint do not share the loader and the system with them. The gate is open unless a
// program's start-up closed it; a closed gate opens by itself after a while, so nothing
// waits for good on a window that never paints.
#pragma once

#include <windows.h>

namespace ludorax {

inline constexpr DWORD kStartupGateLongestWaitMs = 3000;

void CloseStartupGate() noexcept;
void OpenStartupGate() noexcept;

// Returns at once when the gate is open; else when it opens or after `timeoutMs`.
void WaitForStartupGate(DWORD timeoutMs = kStartupGateLongestWaitMs) noexcept;

}  // namespace ludorax
