// The engine's own constants: side-file names, time-outs, read sizes and limiter tuning.
#pragma once

#include <windows.h>

#include <cstdint>

namespace ludorax::wendrick {

// Side files beside the target: the data so far, and its resume state.
inline constexpr wchar_t kPartialSuffix[] = L".!downing";
inline constexpr wchar_t kResumeSuffix[] = L".!downing.cfg";

// The resume state's first line and its greatest size on disk.
inline constexpr char kResumeHeader[] = "WendrickResume 1";
inline constexpr size_t kResumeMaxBytes = 16 * 1024;
// How often a running transfer records its progress in the resume state.
inline constexpr uint64_t kResumeSaveIntervalMs = 1000;

inline constexpr wchar_t kUserAgent[] = L"Wendrick";

// Time-outs of one transfer. A stall is less than kStallMinBytes arriving over the stall
// limit (time spent waiting for the speed limit does not count).
struct TransferTimeouts {
  DWORD connectMs;
  DWORD receiveMs;
  DWORD stallMs;
};
inline constexpr TransferTimeouts kDefaultTimeouts{30000, 30000, 60000};
inline constexpr uint64_t kStallMinBytes = 1024;
// Tests shorten the time-outs with "connect,receive,stall" in milliseconds.
inline constexpr wchar_t kTimeoutsVariable[] = L"LUDORAX_WENDRICK_TIMEOUTS";
inline constexpr DWORD kMinTimeoutMs = 100;
inline constexpr DWORD kMaxTimeoutMs = 10 * 60 * 1000;

// One read from the connection, and the buffer it goes into.
inline constexpr DWORD kReadChunkBytes = 64 * 1024;

// The speed limit lets a reader run ahead of the rate by this share of a second.
inline constexpr uint32_t kLimiterBurstDivisor = 4;

// The reported speed covers at least this much time.
inline constexpr uint64_t kSpeedWindowMs = 500;

}  // namespace ludorax::wendrick
