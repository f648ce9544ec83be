// The mute switch: ToggleMute by the Vista flag, and the speakers' mute control set
// through the mixer. Under Wine the mixer's mute belongs to the process, so it is read
// back here; a seam over the mixer calls shows what happens when a step fails.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "gamehost/AudioMute.h"
#include "gamehost/SpeakersMute.h"
#include "gamehost/SystemVersion.h"
#include "tests/gamehost/OwnDebugOutput.h"

using namespace ludorax;

namespace {

// The speakers' mute as the mixer reports it; nothing when it cannot be read.
std::optional<bool> SpeakersMuted() {
  HMIXER mixer = nullptr;
  if (::mixerOpen(&mixer, 0, 0, 0, 0) != MMSYSERR_NOERROR) return std::nullopt;
  std::optional<bool> muted;
  MIXERLINEW line{};
  line.cbStruct = sizeof line;
  line.dwComponentType = MIXERLINE_COMPONENTTYPE_DST_SPEAKERS;
  MIXERCONTROLW control{};
  MIXERLINECONTROLSW controls{};
  controls.cbStruct = sizeof controls;
  controls.dwControlType = MIXERCONTROL_CONTROLTYPE_MUTE;
  controls.cControls = 1;
  controls.cbmxctrl = sizeof control;
  controls.pamxctrl = &control;
  MIXERCONTROLDETAILS_BOOLEAN value{};
  MIXERCONTROLDETAILS details{};
  details.cbStruct = sizeof details;
  details.cChannels = 1;
  details.cbDetails = sizeof value;
  details.paDetails = &value;
  const auto object = reinterpret_cast<HMIXEROBJ>(mixer);
  if (::mixerGetLineInfoW(object, &line, MIXER_OBJECTF_HMIXER | MIXER_GETLINEINFOF_COMPONENTTYPE) == 0) {
    controls.dwLineID = line.dwLineID;
    if (::mixerGetLineControlsW(object, &controls, MIXER_OBJECTF_HMIXER | MIXER_GETLINECONTROLSF_ONEBYTYPE) == 0) {
      details.dwControlID = control.dwControlID;
      if (::mixerGetControlDetailsW(object, &details, MIXER_OBJECTF_HMIXER | MIXER_GETCONTROLDETAILSF_VALUE) == 0)
        muted = value.fValue != 0;
    }
  }
  ::mixerClose(mixer);
  return muted;
}

class AudioMuteTest : public ::testing::Test {
 protected:
  void TearDown() override {
    UseMixerCalls(nullptr);
    g_isVistaOrLater = vista_;
    SetMuteFlag(false);
    SetMuteOfWin7();
  }

  const bool vista_ = g_isVistaOrLater;
};

TEST_F(AudioMuteTest, SetMuteOfWin7SetsTheSpeakersMuteToTheFlag) {
  for (const bool muted : {true, false, true, false}) {
    SetMuteFlag(muted);
    SetMuteOfWin7();
    EXPECT_EQ(SpeakersMuted(), std::optional<bool>(muted));
  }
}

TEST_F(AudioMuteTest, ToggleMuteSetsTheMixerFromVistaOnAndTracesItsSteps) {
  struct Row {
    const char* name;
    bool vista;
    std::vector<std::string> traces;
    bool mixerMuted;
  };
  const Row rows[] = {
      {"before Vista: the wave buffers alone", false, {"ToggleMute"}, false},
      {"Vista and later", true, {"ToggleMute", "win7 sound", "SetMuteOfWin7"}, true},
  };
  for (const Row& row : rows) {
    SetMuteFlag(false);
    SetMuteOfWin7();
    g_isVistaOrLater = row.vista;
    SetMuteFlag(true);
    gamehost_test::OwnDebugOutput output;
    ToggleMute();
    EXPECT_EQ(output.Texts(), row.traces) << row.name;
    EXPECT_EQ(SpeakersMuted(), std::optional<bool>(row.mixerMuted)) << row.name;
  }
}

// Mixer calls that record themselves and fail at one scripted step.
struct ScriptedMixer {
  static inline std::vector<std::string> calls;
  static inline std::string failing;
  static inline HMIXER const kHandle = reinterpret_cast<HMIXER>(INT_PTR(0x4D1));
  static inline MIXERCONTROLDETAILS_BOOLEAN lastValue{};

  static MMRESULT Step(const char* name) {
    calls.push_back(name);
    return failing == name ? MMSYSERR_ERROR : MMSYSERR_NOERROR;
  }
  static MMRESULT WINAPI Open(LPHMIXER mixer, UINT, DWORD_PTR, DWORD_PTR, DWORD) {
    *mixer = kHandle;
    return Step("open");
  }
  static MMRESULT WINAPI LineInfo(HMIXEROBJ, LPMIXERLINEW, DWORD) { return Step("line"); }
  static MMRESULT WINAPI LineControls(HMIXEROBJ, LPMIXERLINECONTROLSW, DWORD) { return Step("control"); }
  static MMRESULT WINAPI SetDetails(HMIXEROBJ mixer, LPMIXERCONTROLDETAILS details, DWORD) {
    if (mixer == reinterpret_cast<HMIXEROBJ>(kHandle) && details->cChannels == 1 && details->paDetails)
      lastValue = *static_cast<MIXERCONTROLDETAILS_BOOLEAN*>(details->paDetails);
    return Step("set");
  }
  static MMRESULT WINAPI Close(HMIXER mixer) { return Step(mixer == kHandle ? "close" : "close of another mixer"); }
};

TEST_F(AudioMuteTest, FailingMixerStepSkipsTheRestAndClosesTheMixer) {
  const MixerCalls scripted{&ScriptedMixer::Open, &ScriptedMixer::LineInfo, &ScriptedMixer::LineControls,
                            &ScriptedMixer::SetDetails, &ScriptedMixer::Close};
  UseMixerCalls(&scripted);
  struct Row {
    std::string failing;
    std::vector<std::string> calls;
  };
  const Row rows[] = {
      {"", {"open", "line", "control", "set", "close"}},
      {"open", {"open"}},
      {"line", {"open", "line", "close"}},
      {"control", {"open", "line", "control", "close"}},
      {"set", {"open", "line", "control", "set", "close"}},
  };
  SetMuteFlag(true);
  for (const Row& row : rows) {
    ScriptedMixer::failing = row.failing;
    ScriptedMixer::calls.clear();
    SetMuteOfWin7();
    EXPECT_EQ(ScriptedMixer::calls, row.calls) << "failing: " << row.failing;
  }
  EXPECT_EQ(ScriptedMixer::lastValue.fValue, LONG(TRUE)) << "the flag was set";
}

}  // namespace
