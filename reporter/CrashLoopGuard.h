// The crash-loop guard's rule: after a main-program crash the reporter restarts the main
// program, unless this is the third crash within a minute of the burst's first, when it
// opens the crash page instead. Game host crashes take part in that test but neither
// count nor restart.
#pragma once

#include <optional>

namespace ludorax {

// The counters kept in Config.ini.
struct CrashCounters {
  int crashTime = 0;   // start of the current burst, seconds since 1970 (signed 32-bit); 0: none
  int crashCount = 0;  // main-program crashes in the burst
};

enum class CrashLoopAction { kShowCrashPage, kEnd, kRestart };

struct CrashLoopDecision {
  CrashLoopAction action = CrashLoopAction::kEnd;
  // What to write before the restart, CrashTime first; nothing for the other actions.
  std::optional<int> newCrashTime;
  std::optional<int> newCrashCount;
};

// `now` is the current time in seconds since 1970, cut to a signed 32-bit number. A burst
// that starts later than now (the clock was set back) is over: a new one starts.
CrashLoopDecision DecideCrashLoop(const CrashCounters& stored, int now, bool gameHostCrash);

}  // namespace ludorax
