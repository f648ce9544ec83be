// The engine-wide speed limit: a token bucket that every transfer draws from. The clock
// is handed in, so the arithmetic can be checked without waiting.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>

namespace ludorax::wendrick {

class SpeedLimiter {
 public:
  using Clock = std::function<uint64_t()>;  // milliseconds, never going back

  explicit SpeedLimiter(Clock clock);

  // Bytes per second for all transfers together; 0 lifts the limit. Takes effect at the
  // next Take, also for transfers that are running.
  void SetLimit(uint32_t bytesPerSecond);
  uint32_t Limit() const;

  // Grants up to `wanted` bytes now. When it grants nothing, `waitMs` says how long until
  // a useful grant (the wanted bytes, or a burst when fewer) can be made.
  uint32_t Take(uint32_t wanted, uint32_t* waitMs);
  // Gives back granted bytes that were not used.
  void Return(uint32_t unused);

 private:
  void Refill(uint64_t now);
  uint64_t BurstMilliBytes() const;

  Clock clock_;
  mutable std::mutex mutex_;
  uint32_t limit_ = 0;
  uint64_t credit_ = 0;  // in bytes x 1000, so that every millisecond adds the limit exactly
  uint64_t lastRefill_ = 0;
};

}  // namespace ludorax::wendrick
