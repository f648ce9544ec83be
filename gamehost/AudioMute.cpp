#include "gamehost/AudioMute.h"

#include <atomic>

namespace ludorax {

namespace {
std::atomic<bool> g_muted{false};
}  // namespace

void SetMuteFlag(bool muted) noexcept { g_muted.store(muted); }

bool IsMuteFlagSet() noexcept { return g_muted.load(); }

void ToggleMute() {
  // Not yet: the wave-output redirection and the speakers' mute control apply the flag.
}

}  // namespace ludorax
