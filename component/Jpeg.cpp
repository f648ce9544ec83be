#include "component/Jpeg.h"

#include <new>

#include "component/JpegCodec.h"

namespace ludorax {

HRESULT STDMETHODCALLTYPE CJpeg::Create(IVelPlugin** out) noexcept {
  return StoreNewComponent(new (std::nothrow) CJpeg(), out);
}

HBITMAP STDMETHODCALLTYPE CJpeg::LoadFromMemory(const uint8_t* bytes, uint32_t count) noexcept {
  return DecodeJpeg(bytes, count);
}

}  // namespace ludorax
