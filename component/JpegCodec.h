// JPEG decoding into bitmaps, over libjpeg.
#pragma once

#include <windows.h>

#include <cstdint>

namespace ludorax {

// A 24-bit top-down bitmap in blue-green-red order, the caller's to delete; NULL for data
// that is no decodable JPEG, and for colour spaces that do not convert to RGB (CMYK).
HBITMAP DecodeJpeg(const uint8_t* bytes, uint32_t count) noexcept;

}  // namespace ludorax
