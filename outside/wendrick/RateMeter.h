// The speed a transfer reports: bytes over the last window of at least kSpeedWindowMs.
#pragma once

#include <cstdint>

#include "outside/wendrick/EngineConstants.h"

namespace ludorax::wendrick {

class RateMeter {
 public:
  void Start(uint64_t now, uint64_t bytes) {
    windowStart_ = now;
    windowBytes_ = bytes;
    rate_ = 0;
  }
  // Closes the window when it is long enough; the rate changes only then.
  void Update(uint64_t now, uint64_t bytes) {
    if (now < windowStart_ + kSpeedWindowMs) return;
    const uint64_t perSecond = (bytes - windowBytes_) * 1000 / (now - windowStart_);
    rate_ = perSecond > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(perSecond);
    windowStart_ = now;
    windowBytes_ = bytes;
  }
  uint32_t BytesPerSecond() const { return rate_; }

 private:
  uint64_t windowStart_ = 0;
  uint64_t windowBytes_ = 0;
  uint32_t rate_ = 0;
};

}  // namespace ludorax::wendrick
