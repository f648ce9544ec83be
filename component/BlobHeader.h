// The 24-byte header in front of every value stored through ICfgFile2, and the encoding
// and decoding of such values.
#pragma once

#include <cstdint>

#include "component/IVelBinaryBuffer.h"
#include "component/IZlib.h"

namespace ludorax {

#pragma pack(push, 1)
struct BlobHeader {
  uint32_t tag;         // kBlobTag, the bytes "&~$^"
  uint16_t version;     // kBlobVersion
  uint16_t reserved;    // written as 0, not read
  uint32_t compressed;  // the caller's compress argument: non-zero means a zlib stream follows
  uint32_t length;      // the value's length, uncompressed
  uint32_t stamp;       // the caller's
  uint32_t headerSize;  // kBlobHeaderSize; written, not read
};
#pragma pack(pop)
static_assert(sizeof(BlobHeader) == 24, "the stored header is 24 bytes");

// Header and value (or its zlib stream) into `out`; *storedLength is how many of its bytes
// are the stored value. Compressing needs the zlib component.
HRESULT EncodeCachedValue(const void* data, uint32_t length, uint32_t compress, uint32_t stamp, IZlib* zlib,
                          IVelBinaryBuffer* out, uint32_t* storedLength) noexcept;

// A stored value back into `out` with its stamp (may be null). Bytes without the header are
// a raw value with stamp 0. Nothing is written to `out` or the stamp on failure: a bad
// version, a short blob, lengths that do not agree, an implausible length.
HRESULT DecodeCachedValue(const uint8_t* stored, uint32_t storedSize, IZlib* zlib, IVelBinaryBuffer* out,
                          uint32_t* stamp) noexcept;

}  // namespace ludorax
