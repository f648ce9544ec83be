// Sizes and kernel object names of the channel library.
#pragma once

#include <cstdint>

#include "outside/ipc/IpcApi.h"

namespace ludorax::ipc {

// One byte of the receiver's buffer is kept for the terminating zero.
inline constexpr int kMaxMessageSize = kIpcReceiveBufferSize - 1;
// Bytes a channel can hold before senders are refused.
inline constexpr uint32_t kQueueCapacity = 128 * 1024;
// How long a sender waits for a channel's lock before it gives the message up.
inline constexpr unsigned long kSendLockTimeoutMs = 1000;

// Per-user (session-local) names; the channel number and the suffix follow.
inline constexpr wchar_t kQueueNamePrefix[] = L"Local\\LudoraxIpc.Queue.";
inline constexpr wchar_t kLockNamePrefix[] = L"Local\\LudoraxIpc.Lock.";
// Environment variable whose value is appended to every object name, so that test runs
// side by side (and the processes they start) do not meet. Letters, digits, '-' and '_'.
inline constexpr wchar_t kNameSuffixVariable[] = L"LUDORAX_IPC_SUFFIX";
inline constexpr int kMaxNameSuffix = 64;

}  // namespace ludorax::ipc
