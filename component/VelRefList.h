// What the component list and the string list share: an ordered vector holding one
// reference per element.
#pragma once

#include <vector>

#include "component/VelPluginImpl.h"

namespace ludorax {

template <typename Interface, typename Item, uint32_t ClassId>
class VelRefList : public VelPluginImpl<Interface, ClassId> {
 public:
  HRESULT STDMETHODCALLTYPE Add(Item* item) noexcept override {
    if (!item) return E_INVALIDARG;
    return Append(VelPtr<Item>::Share(item));
  }
  uint32_t STDMETHODCALLTYPE GetCount() noexcept override { return static_cast<uint32_t>(items_.size()); }
  void STDMETHODCALLTYPE Clear() noexcept override { items_.clear(); }
  // The element with one more reference.
  HRESULT STDMETHODCALLTYPE GetAt(uint32_t index, Item** out) noexcept override {
    if (!out || index >= items_.size()) return E_INVALIDARG;
    *out = VelPtr<Item>(items_[index]).Detach();
    return S_OK;
  }

 protected:
  HRESULT Append(VelPtr<Item> item) noexcept {
    try {
      items_.push_back(std::move(item));
      return S_OK;
    } catch (...) {
      return E_OUTOFMEMORY;
    }
  }

 private:
  std::vector<VelPtr<Item>> items_;
};

}  // namespace ludorax
