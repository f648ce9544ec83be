// The game's sound switch: the channel's receive thread sets the flag and applies it.
#pragma once

namespace ludorax {

void SetMuteFlag(bool muted) noexcept;
bool IsMuteFlagSet() noexcept;

// Applies the mute flag to the game's sound output; the wave-output replacement reads the
// flag for every buffer.
void ToggleMute();

}  // namespace ludorax
