// Is the process elevated, and starting a program elevated.
#pragma once

#include <windows.h>

#include <string_view>

namespace ludorax {

// Membership of the built-in Administrators group (true on a platform other than
// Windows NT); on Vista and later replaced by the token's integrity level (true when
// high or system, false when the label cannot be read). The result is cached for
// IsRunAsAdmin.
bool CheckRunAsAdmin();
// The cached result of CheckRunAsAdmin, computed on first use; false when the check
// throws.
bool IsRunAsAdmin();
// Whether an integrity label SID is a mandatory-label SID (authority 16, one
// sub-authority) above 0x2FFF: high or system integrity.
bool IsElevatedIntegrityLabel(PSID label);

// Starts the program with the verb "runas" (shown normally) and waits without a time
// limit for it to end; returns at once when it could not be started (for example when
// elevation is declined). Returns whether it was started.
bool RunElevatedAndWait(std::wstring_view program, std::wstring_view parameters);

enum class ElevatedRun { kNotStarted, kEnded, kStopped };
// The same, but the wait also ends when `stop` (an event; may be null) is signalled: the
// program then runs on unwatched, and the caller is free to go.
ElevatedRun RunElevatedUntil(std::wstring_view program, std::wstring_view parameters, HANDLE stop);

}  // namespace ludorax
