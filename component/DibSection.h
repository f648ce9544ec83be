// The bitmaps the codecs hand out: top-down DIB sections without a device context.
#pragma once

#include <windows.h>

#include <cstdint>

namespace ludorax {

// Bytes of one row of `bitsPerPixel`, padded to a multiple of 4.
uint32_t DibRowBytes(uint32_t width, uint32_t bitsPerPixel) noexcept;

// A top-down, uncompressed DIB section and its pixels; NULL when the size is refused (empty
// or beyond kLargestImagePixels) or the system cannot make it.
HBITMAP CreateTopDownDib(uint32_t width, uint32_t height, uint32_t bitsPerPixel, uint8_t** pixels) noexcept;

// Whether an image of this size may be decoded at all.
bool IsDecodableImageSize(uint32_t width, uint32_t height) noexcept;

}  // namespace ludorax
