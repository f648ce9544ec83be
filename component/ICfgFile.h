// The value cache's raw store (class kClassVelCfgFile): byte values in numbered tables of
// the cache database, keyed by a 32-bit number or by a text.
#pragma once

#include "component/IVelBinaryBuffer.h"

namespace ludorax {

// The public operations. Each runs inside a guard: an exception or processor fault inside
// it gives E_FAIL, and the store stays usable.
struct ICache : IVelPlugin {
  // Stores (or replaces) the value of a key; the table is made on first use.
  virtual HRESULT STDMETHODCALLTYPE SetDW(uint32_t table, uint32_t key, const void* data,
                                          uint32_t length) noexcept = 0;
  // The stored bytes into the buffer; E_FAIL for a missing key or table.
  virtual HRESULT STDMETHODCALLTYPE GetDW(uint32_t table, uint32_t key, IVelBinaryBuffer* out) noexcept = 0;
  // Text keys are kept in the thread's ANSI code page; a key it cannot hold exactly is refused.
  virtual HRESULT STDMETHODCALLTYPE SetSZ(uint32_t table, const wchar_t* key, const void* data,
                                          uint32_t length) noexcept = 0;
  virtual HRESULT STDMETHODCALLTYPE GetSZ(uint32_t table, const wchar_t* key, IVelBinaryBuffer* out) noexcept = 0;
  virtual HRESULT STDMETHODCALLTYPE DropTable(uint32_t table) noexcept = 0;

 protected:
  ~ICache() = default;
};

// The same five operations again, without the guard, in the same order: exceptions leave
// them.
struct ICfgFile : ICache {
  virtual HRESULT STDMETHODCALLTYPE SetDWUnguarded(uint32_t table, uint32_t key, const void* data,
                                                   uint32_t length) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetDWUnguarded(uint32_t table, uint32_t key, IVelBinaryBuffer* out) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetSZUnguarded(uint32_t table, const wchar_t* key, const void* data,
                                                   uint32_t length) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetSZUnguarded(uint32_t table, const wchar_t* key,
                                                   IVelBinaryBuffer* out) = 0;
  virtual HRESULT STDMETHODCALLTYPE DropTableUnguarded(uint32_t table) = 0;

 protected:
  ~ICfgFile() = default;
};

}  // namespace ludorax
