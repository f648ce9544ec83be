#include "component/VelList.h"

#include <new>

namespace ludorax {

HRESULT STDMETHODCALLTYPE CVelList::Create(IVelPlugin** out) noexcept {
  return StoreNewComponent(new (std::nothrow) CVelList(), out);
}

HRESULT STDMETHODCALLTYPE CVelList::Add(IVelPlugin* item) noexcept {
  if (!item) return E_INVALIDARG;
  try {
    items_.push_back(VelPtr<IVelPlugin>::Share(item));
    return S_OK;
  } catch (...) {
    return E_OUTOFMEMORY;
  }
}

uint32_t STDMETHODCALLTYPE CVelList::GetCount() noexcept { return static_cast<uint32_t>(items_.size()); }

void STDMETHODCALLTYPE CVelList::Clear() noexcept { items_.clear(); }

HRESULT STDMETHODCALLTYPE CVelList::GetAt(uint32_t index, IVelPlugin** out) noexcept {
  if (!out || index >= items_.size()) return E_INVALIDARG;
  *out = VelPtr<IVelPlugin>(items_[index]).Detach();
  return S_OK;
}

}  // namespace ludorax
