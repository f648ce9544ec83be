#include "component/VelDWORDListImpl.h"

#include <new>

namespace ludorax {

HRESULT STDMETHODCALLTYPE CVelDWORDListImpl::Create(IVelPlugin** out) noexcept {
  return StoreNewComponent(new (std::nothrow) CVelDWORDListImpl(), out);
}

HRESULT STDMETHODCALLTYPE CVelDWORDListImpl::Add(uint32_t value) noexcept {
  try {
    values_.push_back(value);
    return S_OK;
  } catch (...) {
    return E_OUTOFMEMORY;
  }
}

uint32_t STDMETHODCALLTYPE CVelDWORDListImpl::GetCount() noexcept { return static_cast<uint32_t>(values_.size()); }

void STDMETHODCALLTYPE CVelDWORDListImpl::Clear() noexcept { values_.clear(); }

HRESULT STDMETHODCALLTYPE CVelDWORDListImpl::GetAt(uint32_t index, uint32_t* out) noexcept {
  if (!out || index >= values_.size()) return E_INVALIDARG;
  *out = values_[index];
  return S_OK;
}

}  // namespace ludorax
