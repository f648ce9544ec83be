#include "gamehost/SpeakersMute.h"

#include <atomic>

#include "gamehost/AudioMute.h"
#include "gamehost/GameHostConstants.h"

namespace ludorax {

namespace {

std::atomic<const MixerCalls*> g_testCalls{nullptr};

const MixerCalls& Calls() {
  static const MixerCalls system{&::mixerOpen, &::mixerGetLineInfoW, &::mixerGetLineControlsW,
                                 &::mixerSetControlDetails, &::mixerClose};
  const MixerCalls* calls = g_testCalls.load();
  return calls ? *calls : system;
}

// Closes the mixer with the calls that opened it.
class OpenMixer {
 public:
  OpenMixer(const MixerCalls& calls, HMIXER mixer) noexcept : calls_(calls), mixer_(mixer) {}
  ~OpenMixer() { calls_.close(mixer_); }
  OpenMixer(const OpenMixer&) = delete;
  OpenMixer& operator=(const OpenMixer&) = delete;
  HMIXEROBJ Object() const noexcept { return reinterpret_cast<HMIXEROBJ>(mixer_); }

 private:
  const MixerCalls& calls_;
  HMIXER mixer_;
};

}  // namespace

void SetMuteOfWin7() {
  ::OutputDebugStringW(kTraceSetMute);
  const bool muted = IsMuteFlagSet();
  const MixerCalls& calls = Calls();
  HMIXER handle = nullptr;
  if (calls.open(&handle, kSpeakersMixerId, 0, 0, 0) != MMSYSERR_NOERROR) return;
  const OpenMixer mixer(calls, handle);

  MIXERLINEW line{};
  line.cbStruct = sizeof line;
  line.dwComponentType = MIXERLINE_COMPONENTTYPE_DST_SPEAKERS;
  if (calls.getLineInfo(mixer.Object(), &line, MIXER_OBJECTF_HMIXER | MIXER_GETLINEINFOF_COMPONENTTYPE) !=
      MMSYSERR_NOERROR)
    return;

  MIXERCONTROLW control{};
  control.cbStruct = sizeof control;
  MIXERLINECONTROLSW controls{};
  controls.cbStruct = sizeof controls;
  controls.dwLineID = line.dwLineID;
  controls.dwControlType = MIXERCONTROL_CONTROLTYPE_MUTE;
  controls.cControls = 1;
  controls.cbmxctrl = sizeof control;
  controls.pamxctrl = &control;
  if (calls.getLineControls(mixer.Object(), &controls, MIXER_OBJECTF_HMIXER | MIXER_GETLINECONTROLSF_ONEBYTYPE) !=
      MMSYSERR_NOERROR)
    return;

  MIXERCONTROLDETAILS_BOOLEAN value{};
  value.fValue = muted ? TRUE : FALSE;
  MIXERCONTROLDETAILS details{};
  details.cbStruct = sizeof details;
  details.dwControlID = control.dwControlID;
  details.cChannels = 1;
  details.cbDetails = sizeof value;
  details.paDetails = &value;
  calls.setControlDetails(mixer.Object(), &details, MIXER_OBJECTF_HMIXER | MIXER_SETCONTROLDETAILSF_VALUE);
}

void UseMixerCalls(const MixerCalls* calls) noexcept { g_testCalls.store(calls); }

}  // namespace ludorax
