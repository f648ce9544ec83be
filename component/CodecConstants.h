// Bounds and settings of the image codecs.
#pragma once

#include <cstdint>

namespace ludorax {

// Images are decoded from downloaded bytes: larger ones are refused before any bitmap exists.
constexpr uint64_t kLargestImagePixels = uint64_t{16384} * 16384;
// The gamma that PNG images with a gamma of their own are corrected for.
constexpr double kScreenGamma = 2.2;
// Bytes of the PNG signature.
constexpr uint32_t kPngSignatureBytes = 8;

}  // namespace ludorax
