#include "outside/ipc/ChannelQueue.h"

#include <cstring>

namespace ludorax::ipc {

namespace {
constexpr uint32_t kPrefix = sizeof(uint32_t);
}

CChannelQueue::CChannelQueue(void* region, uint32_t capacity) noexcept
    : header_(static_cast<QueueHeader*>(region)),
      data_(static_cast<unsigned char*>(region) + sizeof(QueueHeader)),
      capacity_(capacity) {}

bool CChannelQueue::IsFormatted() const noexcept {
  return header_->magic == kMagic && header_->capacity == capacity_ && header_->readPos < capacity_ &&
         header_->usedBytes <= capacity_;
}

void CChannelQueue::Reset() noexcept {
  header_->magic = kMagic;
  header_->capacity = capacity_;
  header_->readPos = 0;
  header_->usedBytes = 0;
}

void CChannelQueue::CopyIn(uint32_t pos, const void* src, uint32_t n) noexcept {
  const auto* bytes = static_cast<const unsigned char*>(src);
  uint32_t first = n < capacity_ - pos ? n : capacity_ - pos;
  std::memcpy(data_ + pos, bytes, first);
  std::memcpy(data_, bytes + first, n - first);
}

void CChannelQueue::CopyOut(uint32_t pos, void* dst, uint32_t n) const noexcept {
  auto* bytes = static_cast<unsigned char*>(dst);
  uint32_t first = n < capacity_ - pos ? n : capacity_ - pos;
  std::memcpy(bytes, data_ + pos, first);
  std::memcpy(bytes + first, data_, n - first);
}

bool CChannelQueue::Push(const char* data, uint32_t length) noexcept {
  if (!IsFormatted() || length == 0) return false;
  uint32_t free = capacity_ - header_->usedBytes;
  if (length > free || kPrefix > free - length) return false;
  uint32_t writePos = (header_->readPos + header_->usedBytes) % capacity_;
  CopyIn(writePos, &length, kPrefix);
  CopyIn((writePos + kPrefix) % capacity_, data, length);
  header_->usedBytes += kPrefix + length;
  return true;
}

uint32_t CChannelQueue::PopInto(char* out, uint32_t outSize) noexcept {
  if (!IsFormatted()) {
    Reset();
    return 0;
  }
  uint32_t written = 0;
  while (header_->usedBytes >= kPrefix) {
    uint32_t length = 0;
    CopyOut(header_->readPos, &length, kPrefix);
    if (length == 0 || length > header_->usedBytes - kPrefix) {
      Reset();  // only a writer that died mid-way (or a stranger) leaves this behind
      break;
    }
    if (length > outSize) {  // can never be delivered whole: drop it
      header_->readPos = (header_->readPos + kPrefix + length) % capacity_;
      header_->usedBytes -= kPrefix + length;
      continue;
    }
    if (length > outSize - written) break;  // stays queued for the next receive
    CopyOut((header_->readPos + kPrefix) % capacity_, out + written, length);
    written += length;
    header_->readPos = (header_->readPos + kPrefix + length) % capacity_;
    header_->usedBytes -= kPrefix + length;
  }
  if (header_->usedBytes != 0 && header_->usedBytes < kPrefix) Reset();
  return written;
}

}  // namespace ludorax::ipc
