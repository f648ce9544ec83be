// PNG decoding into bitmaps and writing of 32-bit bitmaps, over libpng.
#pragma once

#include <windows.h>

#include <cstdint>

namespace ludorax {

// A 24-bit (no alpha) or 32-bit premultiplied top-down bitmap in blue-green-red order, the
// caller's to delete; NULL for data that is not a whole, decodable PNG.
HBITMAP DecodePng(const uint8_t* bytes, uint32_t count) noexcept;

// Writes a 32-bit bitmap whose rows have no fill bytes as an RGBA PNG, the pixel values as
// they are. FALSE for other bitmaps and when the file cannot be written.
BOOL WritePngFile(HBITMAP bitmap, const wchar_t* path) noexcept;

}  // namespace ludorax
