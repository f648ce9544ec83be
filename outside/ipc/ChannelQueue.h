// The message ring of one channel, laid out in memory that the receiver and every sender
// map. Callers hold the channel's lock around every call. Each message is stored as a
// 32-bit length followed by its bytes; the ring wraps at the end of its data area.
#pragma once

#include <cstddef>
#include <cstdint>

#include "outside/ipc/ReceiverProcess.h"

namespace ludorax::ipc {

struct QueueHeader {
  uint32_t magic;
  uint32_t capacity;     // bytes in the data area that follows the header
  uint32_t receiverPid;  // 0 while nobody has the channel open
  uint32_t readPos;      // offset of the oldest queued byte
  uint32_t usedBytes;    // queued bytes, length prefixes included
  uint32_t reserved;
  uint64_t receiverCreatedAt;
};

class CChannelQueue {
 public:
  static constexpr uint32_t kMagic = 0x4C495043;  // "CPIL"
  static constexpr size_t RegionSize(uint32_t capacity) { return sizeof(QueueHeader) + capacity; }

  // `region` is at least RegionSize(capacity) bytes.
  CChannelQueue(void* region, uint32_t capacity) noexcept;

  // The region holds a ring of this capacity (a fresh or foreign region does not).
  bool IsFormatted() const noexcept;
  // Empties the ring and marks the region as formatted; the receiver stays.
  void Reset() noexcept;

  ReceiverIdentity Receiver() const noexcept { return {header_->receiverPid, header_->receiverCreatedAt}; }
  void SetReceiver(const ReceiverIdentity& receiver) noexcept {
    header_->receiverPid = receiver.pid;
    header_->receiverCreatedAt = receiver.createdAt;
  }

  // Appends one message; false when it does not fit beside what is queued.
  bool Push(const char* data, uint32_t length) noexcept;
  // Moves whole messages, oldest first, into `out` while they fit in `outSize` bytes;
  // returns the bytes written. A ring whose records do not add up is emptied.
  uint32_t PopInto(char* out, uint32_t outSize) noexcept;

 private:
  void CopyIn(uint32_t pos, const void* src, uint32_t n) noexcept;
  void CopyOut(uint32_t pos, void* dst, uint32_t n) const noexcept;

  QueueHeader* header_;
  unsigned char* data_;
  uint32_t capacity_;
};

}  // namespace ludorax::ipc
