#include "outside/wendrick/SpeedLimiter.h"

#include <algorithm>
#include <utility>

#include "outside/wendrick/EngineConstants.h"

namespace ludorax::wendrick {

SpeedLimiter::SpeedLimiter(Clock clock) : clock_(std::move(clock)) {}

void SpeedLimiter::SetLimit(uint32_t bytesPerSecond) {
  const uint64_t now = clock_();
  std::lock_guard lock(mutex_);
  Refill(now);  // what was earned so far was earned at the old rate
  limit_ = bytesPerSecond;
  // A limit set while unlimited starts from nothing; a changed one keeps at most a burst.
  credit_ = std::min(credit_, BurstMilliBytes());
}

uint32_t SpeedLimiter::Limit() const {
  std::lock_guard lock(mutex_);
  return limit_;
}

uint32_t SpeedLimiter::Take(uint32_t wanted, uint32_t* waitMs) {
  *waitMs = 0;
  const uint64_t now = clock_();
  std::lock_guard lock(mutex_);
  if (limit_ == 0 || wanted == 0) return wanted;
  Refill(now);
  const uint64_t available = credit_ / 1000;
  const uint64_t useful = std::min<uint64_t>(wanted, BurstMilliBytes() / 1000);
  if (available >= useful) {
    const uint32_t granted = static_cast<uint32_t>(std::min<uint64_t>(wanted, available));
    credit_ -= static_cast<uint64_t>(granted) * 1000;
    return granted;
  }
  const uint64_t missing = useful * 1000 - credit_;
  *waitMs = static_cast<uint32_t>((missing + limit_ - 1) / limit_);
  return 0;
}

void SpeedLimiter::Return(uint32_t unused) {
  std::lock_guard lock(mutex_);
  if (limit_ != 0) credit_ = std::min(credit_ + static_cast<uint64_t>(unused) * 1000, BurstMilliBytes());
}

void SpeedLimiter::Refill(uint64_t now) {
  if (now > lastRefill_ && limit_ != 0) {
    // A burst is less than a second's worth, so a longer pause earns no more than a second.
    const uint64_t elapsed = std::min<uint64_t>(now - lastRefill_, 1000);
    credit_ = std::min(credit_ + elapsed * limit_, BurstMilliBytes());
  }
  lastRefill_ = std::max(lastRefill_, now);
  if (limit_ == 0) credit_ = 0;
}

uint64_t SpeedLimiter::BurstMilliBytes() const {
  return std::max<uint64_t>(1, limit_ / kLimiterBurstDivisor) * 1000;
}

}  // namespace ludorax::wendrick
