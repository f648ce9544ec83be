#include "component/VelStringListImpl.h"

#include <new>

#include "component/PluginString.h"

namespace ludorax {

HRESULT STDMETHODCALLTYPE CVelStringListImpl::Create(IVelPlugin** out) noexcept {
  return StoreNewComponent(new (std::nothrow) CVelStringListImpl(), out);
}

HRESULT CVelStringListImpl::Append(VelPtr<IVelString> item) noexcept {
  try {
    items_.push_back(std::move(item));
    return S_OK;
  } catch (...) {
    return E_OUTOFMEMORY;
  }
}

HRESULT STDMETHODCALLTYPE CVelStringListImpl::Add(IVelString* item) noexcept {
  if (!item) return E_INVALIDARG;
  return Append(VelPtr<IVelString>::Share(item));
}

HRESULT STDMETHODCALLTYPE CVelStringListImpl::AddString(const wchar_t* text) noexcept {
  if (!text) return E_INVALIDARG;
  VelPtr<IVelString> copy;
  const HRESULT hr = MakePluginString(text, copy.Put());
  return FAILED(hr) ? hr : Append(std::move(copy));
}

uint32_t STDMETHODCALLTYPE CVelStringListImpl::GetCount() noexcept { return static_cast<uint32_t>(items_.size()); }

void STDMETHODCALLTYPE CVelStringListImpl::Clear() noexcept { items_.clear(); }

HRESULT STDMETHODCALLTYPE CVelStringListImpl::GetAt(uint32_t index, IVelString** out) noexcept {
  if (!out || index >= items_.size()) return E_INVALIDARG;
  *out = VelPtr<IVelString>(items_[index]).Detach();
  return S_OK;
}

}  // namespace ludorax
