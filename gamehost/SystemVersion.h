// Whether the system is Windows Vista or later (the audio mute takes another road there).
#pragma once

#include <windows.h>

namespace ludorax {

// The answer for one version record: platform NT with a major version above 5.
bool IsVistaOrLaterVersion(const OSVERSIONINFOEXW& version);

// Asks the system once and keeps the answer; when the system cannot tell, the answer is
// false and it is asked again next time.
bool IsVistaOrLater();

// Set once at start from IsVistaOrLater; read by the audio mute.
extern bool g_isVistaOrLater;

}  // namespace ludorax
