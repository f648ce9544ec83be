#include "reporter/CrashLoopGuard.h"

#include <cstdint>

#include "reporter/ReporterConstants.h"

namespace ludorax {

CrashLoopDecision DecideCrashLoop(const CrashCounters& stored, int now, bool gameHostCrash) {
  const int t0 = stored.crashTime;
  const int n = static_cast<int>(static_cast<uint32_t>(stored.crashCount) + 1u);
  // Signed 32-bit difference, as the stored seconds are.
  const int elapsed = static_cast<int>(static_cast<uint32_t>(now) - static_cast<uint32_t>(t0));
  const bool inBurst = t0 != 0 && elapsed >= 0 && elapsed <= kCrashBurstSeconds;

  CrashLoopDecision decision;
  if (inBurst && n >= kCrashLoopCount) {
    decision.action = CrashLoopAction::kShowCrashPage;
    return decision;
  }
  if (gameHostCrash) return decision;  // kEnd: game hosts neither count nor restart

  decision.action = CrashLoopAction::kRestart;
  if (t0 == 0) {
    decision.newCrashTime = now;
    decision.newCrashCount = n;
  } else if (!inBurst) {
    decision.newCrashTime = now;
    decision.newCrashCount = 1;
  } else {
    decision.newCrashCount = n;
  }
  return decision;
}

}  // namespace ludorax
