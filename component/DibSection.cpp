#include "component/DibSection.h"

#include "component/CodecConstants.h"

namespace ludorax {

uint32_t DibRowBytes(uint32_t width, uint32_t bitsPerPixel) noexcept {
  return static_cast<uint32_t>(((uint64_t{width} * bitsPerPixel + 31) / 32) * 4);
}

bool IsDecodableImageSize(uint32_t width, uint32_t height) noexcept {
  return width > 0 && height > 0 && uint64_t{width} * height <= kLargestImagePixels;
}

HBITMAP CreateTopDownDib(uint32_t width, uint32_t height, uint32_t bitsPerPixel, uint8_t** pixels) noexcept {
  *pixels = nullptr;
  if (!IsDecodableImageSize(width, height)) return nullptr;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = static_cast<LONG>(width);
  info.bmiHeader.biHeight = -static_cast<LONG>(height);  // top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = static_cast<WORD>(bitsPerPixel);
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!bitmap || !bits) {
    if (bitmap) ::DeleteObject(bitmap);
    return nullptr;
  }
  *pixels = static_cast<uint8_t*>(bits);
  return bitmap;
}

}  // namespace ludorax
