#include "component/BlobHeader.h"

#include <cstddef>
#include <cstring>
#include <memory>
#include <new>

#include "component/ValueCacheConstants.h"

namespace ludorax {

namespace {

// Room for the compressed form of n bytes, as the stored format has always reserved it.
uint64_t CompressedRoom(uint32_t length) noexcept {
  return static_cast<uint64_t>((static_cast<double>(length) + kBlobCompressSlack) * kBlobCompressFactor);
}

HRESULT CopyOut(const uint8_t* bytes, uint32_t length, IVelBinaryBuffer* out) noexcept {
  uint8_t* buffer = out->GetBuffer(length);
  if (!buffer) return E_OUTOFMEMORY;
  std::memcpy(buffer, bytes, length);
  return S_OK;
}

}  // namespace

HRESULT EncodeCachedValue(const void* data, uint32_t length, uint32_t compress, uint32_t stamp, IZlib* zlib,
                          IVelBinaryBuffer* out, uint32_t* storedLength) noexcept {
  if (!data || !out || !storedLength) return E_FAIL;
  if (compress && !zlib) return E_FAIL;
  const uint64_t room = compress ? CompressedRoom(length) : length;
  if (room + kBlobHeaderSize > UINT32_MAX / 2) return E_FAIL;
  uint8_t* buffer = out->GetBuffer(static_cast<uint32_t>(room + kBlobHeaderSize));
  if (!buffer) return E_OUTOFMEMORY;
  const BlobHeader header{kBlobTag, kBlobVersion, 0, compress, length, stamp, kBlobHeaderSize};
  std::memcpy(buffer, &header, sizeof header);
  uint32_t payload = length;
  if (!compress) {
    std::memcpy(buffer + kBlobHeaderSize, data, length);
  } else {
    payload = static_cast<uint32_t>(room);
    if (FAILED(zlib->Compress(buffer + kBlobHeaderSize, &payload, static_cast<const uint8_t*>(data), length,
                              kBlobCompressLevel))) {
      return E_FAIL;
    }
  }
  *storedLength = payload + kBlobHeaderSize;
  return S_OK;
}

HRESULT DecodeCachedValue(const uint8_t* stored, uint32_t storedSize, IZlib* zlib, IVelBinaryBuffer* out,
                          uint32_t* stamp) noexcept {
  if (!stored || !out) return E_FAIL;
  uint32_t tag = 0;
  if (storedSize >= kBlobTaggedMinSize) std::memcpy(&tag, stored, sizeof tag);
  if (tag != kBlobTag) {
    const HRESULT hr = CopyOut(stored, storedSize, out);
    if (SUCCEEDED(hr) && stamp) *stamp = 0;
    return hr;
  }
  uint16_t version = 0;
  std::memcpy(&version, stored + offsetof(BlobHeader, version), sizeof version);
  if (version != kBlobVersion || storedSize < kBlobHeaderSize) return E_FAIL;
  BlobHeader header;
  std::memcpy(&header, stored, sizeof header);
  const uint8_t* payload = stored + kBlobHeaderSize;
  const uint32_t payloadSize = storedSize - kBlobHeaderSize;
  if (header.compressed) {
    if (header.length != 0) {
      // A stored length is no promise: it is bounded by what deflate could have made of the
      // payload before anything is allocated, and the stream must inflate to exactly it.
      if (!zlib || header.length > payloadSize * kDeflateMaxRatio || header.length > UINT32_MAX / 2) return E_FAIL;
      std::unique_ptr<uint8_t[]> inflated(new (std::nothrow) uint8_t[header.length]);
      if (!inflated) return E_OUTOFMEMORY;
      uint32_t inflatedLength = header.length;
      const HRESULT hr = zlib->Uncompress(inflated.get(), &inflatedLength, payload, payloadSize);
      if (FAILED(hr)) return hr;
      if (inflatedLength != header.length) return E_FAIL;
      const HRESULT copied = CopyOut(inflated.get(), inflatedLength, out);
      if (FAILED(copied)) return copied;
    }
  } else {
    if (payloadSize != header.length) return E_FAIL;
    if (header.length != 0) {
      const HRESULT copied = CopyOut(payload, header.length, out);
      if (FAILED(copied)) return copied;
    }
  }
  if (stamp) *stamp = header.stamp;
  return S_OK;
}

}  // namespace ludorax
