#include "component/LibPng.h"

#include <new>

#include "component/PngCodec.h"

namespace ludorax {

HRESULT STDMETHODCALLTYPE CLibPng::Create(IVelPlugin** out) noexcept {
  return StoreNewComponent(new (std::nothrow) CLibPng(), out);
}

HBITMAP STDMETHODCALLTYPE CLibPng::LoadFromMemory(const uint8_t* bytes, uint32_t count) noexcept {
  return DecodePng(bytes, count);
}

BOOL STDMETHODCALLTYPE CLibPng::SaveToFile(HBITMAP bitmap, const wchar_t* path) noexcept {
  return WritePngFile(bitmap, path);
}

}  // namespace ludorax
