// CVelCacheBaseT: the guarded operations of a raw store, each running its unguarded
// counterpart inside a fault guard, and the store's own operations that are no interface
// slot (reached by a run-time type conversion from the interface).
#pragma once

#include "component/FaultGuard.h"

namespace ludorax {

template <typename Interface>
class CVelCacheBaseT : public Interface {
 public:
  HRESULT STDMETHODCALLTYPE SetDW(uint32_t table, uint32_t key, const void* data, uint32_t length) noexcept override {
    return RunFaultGuarded([&] { return this->SetDWUnguarded(table, key, data, length); });
  }
  HRESULT STDMETHODCALLTYPE GetDW(uint32_t table, uint32_t key, IVelBinaryBuffer* out) noexcept override {
    return RunFaultGuarded([&] { return this->GetDWUnguarded(table, key, out); });
  }
  HRESULT STDMETHODCALLTYPE SetSZ(uint32_t table, const wchar_t* key, const void* data,
                                  uint32_t length) noexcept override {
    return RunFaultGuarded([&] { return this->SetSZUnguarded(table, key, data, length); });
  }
  HRESULT STDMETHODCALLTYPE GetSZ(uint32_t table, const wchar_t* key, IVelBinaryBuffer* out) noexcept override {
    return RunFaultGuarded([&] { return this->GetSZUnguarded(table, key, out); });
  }
  HRESULT STDMETHODCALLTYPE DropTable(uint32_t table) noexcept override {
    return RunFaultGuarded([&] { return this->DropTableUnguarded(table); });
  }

  // Vacuums and closes the database for good; later operations fail.
  virtual HRESULT Close() noexcept = 0;
  // Runs work(context) under the store's lock as one transaction: committed when it
  // succeeds, rolled back when it fails or faults, so a crash midway leaves the old data.
  virtual HRESULT RunInTransaction(HRESULT (*work)(void* context), void* context) noexcept = 0;

 protected:
  CVelCacheBaseT() = default;
  virtual ~CVelCacheBaseT() = default;
};

}  // namespace ludorax
