// The speakers' mute control, set through the mixer (Windows Vista and later, where the
// wave output alone does not silence a game).
#pragma once

#include <windows.h>

#include <mmsystem.h>

namespace ludorax {

// Sets the mute control of the speakers line of mixer 0 to the mute flag. A step that
// fails leaves the control as it was; an opened mixer is always closed.
void SetMuteOfWin7();

// Test seam: the mixer calls that SetMuteOfWin7 makes.
struct MixerCalls {
  decltype(&::mixerOpen) open;
  decltype(&::mixerGetLineInfoW) getLineInfo;
  decltype(&::mixerGetLineControlsW) getLineControls;
  decltype(&::mixerSetControlDetails) setControlDetails;
  decltype(&::mixerClose) close;
};
// Null puts the system's calls back.
void UseMixerCalls(const MixerCalls* calls) noexcept;

}  // namespace ludorax
