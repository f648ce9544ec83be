#include "component/VelBinaryBuffer.h"

#include <new>

namespace ludorax {

HRESULT STDMETHODCALLTYPE CVelBinaryBuffer::Create(IVelPlugin** out) noexcept {
  return StoreNewComponent(new (std::nothrow) CVelBinaryBuffer(), out);
}

uint8_t* STDMETHODCALLTYPE CVelBinaryBuffer::GetBuffer(uint32_t n) noexcept {
  if (data_ && size_ >= n) return data_.get();
  if (n > UINT32_MAX - kBinaryBufferTerminatorBytes) return nullptr;
  // The old buffer goes only once the new one exists.
  std::unique_ptr<uint8_t[]> grown(new (std::nothrow) uint8_t[size_t{n} + kBinaryBufferTerminatorBytes]);
  if (!grown) return nullptr;
  grown[n] = 0;
  grown[n + 1] = 0;
  data_ = std::move(grown);
  size_ = n;
  return data_.get();
}

uint8_t* STDMETHODCALLTYPE CVelBinaryBuffer::GetData() noexcept { return data_.get(); }

uint32_t STDMETHODCALLTYPE CVelBinaryBuffer::GetSize() noexcept { return size_; }

}  // namespace ludorax
