// The value cache (class kClassVelCfgFile2): values behind a 24-byte header with a stamp of
// the caller's choosing, compressed or not, over the raw store.
#pragma once

#include "component/IVelBinaryBuffer.h"

namespace ludorax {

struct ICache2 : IVelPlugin {
  // compress: 0 stores the bytes as they are, non-zero compresses them with zlib.
  virtual HRESULT STDMETHODCALLTYPE SetDW(uint32_t table, uint32_t key, const void* data, uint32_t length,
                                          uint32_t compress, uint32_t stamp) noexcept = 0;
  // The value into `out` and its stamp (0 for a value stored without the header); stamp
  // may be null. A damaged value gives a failure and leaves `out` untouched.
  virtual HRESULT STDMETHODCALLTYPE GetDW(uint32_t table, uint32_t key, IVelBinaryBuffer* out,
                                          uint32_t* stamp) noexcept = 0;
  virtual HRESULT STDMETHODCALLTYPE SetSZ(uint32_t table, const wchar_t* key, const void* data, uint32_t length,
                                          uint32_t compress, uint32_t stamp) noexcept = 0;
  virtual HRESULT STDMETHODCALLTYPE GetSZ(uint32_t table, const wchar_t* key, IVelBinaryBuffer* out,
                                          uint32_t* stamp) noexcept = 0;
  virtual HRESULT STDMETHODCALLTYPE DropTable(uint32_t table) noexcept = 0;

 protected:
  ~ICache2() = default;
};

struct ICfgFile2 : ICache2 {
  // Closes the database for the rest of the process; every later operation fails.
  virtual HRESULT STDMETHODCALLTYPE Close() noexcept = 0;

 protected:
  ~ICfgFile2() = default;
};

}  // namespace ludorax
