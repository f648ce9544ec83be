// The sound state of all game tabs for the life of the process: the toolbar's sound switch
// sets it, and a tab that becomes current while it is set is muted too. UI thread only.
#pragma once

namespace ludorax {

inline bool& AllMutedFlag() {
  static bool allMuted = false;
  return allMuted;
}

inline bool IsAllMuted() { return AllMutedFlag(); }
inline void SetAllMuted(bool muted) { AllMutedFlag() = muted; }

}  // namespace ludorax
