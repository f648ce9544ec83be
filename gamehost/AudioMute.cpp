#include "gamehost/AudioMute.h"

#include <windows.h>

#include <atomic>

#include "gamehost/GameHostConstants.h"
#include "gamehost/SpeakersMute.h"
#include "gamehost/SystemVersion.h"

namespace ludorax {

namespace {
std::atomic<bool> g_muted{false};
}  // namespace

void SetMuteFlag(bool muted) noexcept { g_muted.store(muted); }

bool IsMuteFlagSet() noexcept { return g_muted.load(); }

void ToggleMute() {
  ::OutputDebugStringW(kTraceToggleMute);
  // Before Vista the silenced wave buffers alone mute, from the next buffer written; from
  // Vista on the speakers' mute control acts as well.
  if (!g_isVistaOrLater) return;
  ::OutputDebugStringW(kTraceVistaSound);
  SetMuteOfWin7();
}

}  // namespace ludorax
