// CVelCache2BaseT: the value cache's operations over a raw store, putting the header (and
// the compression) in front of each value on the way in and taking it off on the way out.
#pragma once

#include "component/BlobHeader.h"
#include "component/IZlib.h"
#include "component/VelBinaryBuffer.h"

namespace ludorax {

template <typename Interface, typename Below>
class CVelCache2BaseT : public Interface {
 public:
  HRESULT STDMETHODCALLTYPE SetDW(uint32_t table, uint32_t key, const void* data, uint32_t length, uint32_t compress,
                                  uint32_t stamp) noexcept override {
    return Store(data, length, compress, stamp,
                 [&](const void* bytes, uint32_t size) { return below_->SetDW(table, key, bytes, size); });
  }
  HRESULT STDMETHODCALLTYPE GetDW(uint32_t table, uint32_t key, IVelBinaryBuffer* out,
                                  uint32_t* stamp) noexcept override {
    return Load(out, stamp, [&](IVelBinaryBuffer* stored) { return below_->GetDW(table, key, stored); });
  }
  HRESULT STDMETHODCALLTYPE SetSZ(uint32_t table, const wchar_t* key, const void* data, uint32_t length,
                                  uint32_t compress, uint32_t stamp) noexcept override {
    if (!key) return E_FAIL;
    return Store(data, length, compress, stamp,
                 [&](const void* bytes, uint32_t size) { return below_->SetSZ(table, key, bytes, size); });
  }
  HRESULT STDMETHODCALLTYPE GetSZ(uint32_t table, const wchar_t* key, IVelBinaryBuffer* out,
                                  uint32_t* stamp) noexcept override {
    if (!key) return E_FAIL;
    return Load(out, stamp, [&](IVelBinaryBuffer* stored) { return below_->GetSZ(table, key, stored); });
  }
  HRESULT STDMETHODCALLTYPE DropTable(uint32_t table) noexcept override {
    return below_ ? below_->DropTable(table) : E_FAIL;
  }

 protected:
  CVelCache2BaseT(VelPtr<Below> below, VelPtr<IZlib> zlib) noexcept : below_(std::move(below)), zlib_(std::move(zlib)) {}
  virtual ~CVelCache2BaseT() = default;

  const VelPtr<Below>& below() const noexcept { return below_; }

 private:
  static VelPtr<IVelBinaryBuffer> NewBuffer() noexcept {
    VelPtr<IVelPlugin> plugin;
    if (FAILED(CVelBinaryBuffer::Create(plugin.Put()))) return nullptr;
    return VelPtr<IVelBinaryBuffer>::Attach(static_cast<IVelBinaryBuffer*>(plugin.Detach()));
  }

  template <typename Write>
  HRESULT Store(const void* data, uint32_t length, uint32_t compress, uint32_t stamp, Write write) noexcept {
    if (!below_ || !data) return E_FAIL;
    VelPtr<IVelBinaryBuffer> encoded = NewBuffer();
    if (!encoded) return E_OUTOFMEMORY;
    uint32_t storedLength = 0;
    const HRESULT hr = EncodeCachedValue(data, length, compress, stamp, zlib_.Get(), encoded.Get(), &storedLength);
    if (FAILED(hr)) return hr;
    return write(encoded->GetData(), storedLength);
  }

  template <typename Read>
  HRESULT Load(IVelBinaryBuffer* out, uint32_t* stamp, Read read) noexcept {
    if (!below_ || !out) return E_FAIL;
    // A new buffer: its size is exactly the stored value's.
    VelPtr<IVelBinaryBuffer> stored = NewBuffer();
    if (!stored) return E_OUTOFMEMORY;
    const HRESULT hr = read(stored.Get());
    if (FAILED(hr)) return hr;
    return DecodeCachedValue(stored->GetData(), stored->GetSize(), zlib_.Get(), out, stamp);
  }

  VelPtr<Below> below_;
  VelPtr<IZlib> zlib_;
};

}  // namespace ludorax
