// The reference counting that every component class shares.
#pragma once

#include <utility>

#include "component/IVelPlugin.h"

namespace ludorax {

// The four IVelPlugin operations for every component class, which derives from this.
// The count starts at 1: whoever makes the object owns that first reference.
template <typename Interface, uint32_t ClassId>
class VelPluginImpl : public Interface {
 public:
  uint32_t STDMETHODCALLTYPE GetId() noexcept override { return ClassId; }
  LONG STDMETHODCALLTYPE AddRef() noexcept override { return ::InterlockedIncrement(&refs_); }
  LONG STDMETHODCALLTYPE Release() noexcept override {
    LONG left = ::InterlockedDecrement(&refs_);
    if (left == 0) delete this;
    return left;
  }
  LONG STDMETHODCALLTYPE GetRefCount() noexcept override { return refs_; }

 protected:
  VelPluginImpl() = default;
  // For a base between this and the interface that needs arguments of its own.
  template <typename... Args>
  explicit VelPluginImpl(std::in_place_t, Args&&... args) : Interface(std::forward<Args>(args)...) {}
  virtual ~VelPluginImpl() = default;
  VelPluginImpl(const VelPluginImpl&) = delete;
  VelPluginImpl& operator=(const VelPluginImpl&) = delete;

 private:
  volatile LONG refs_ = 1;
};

// Hands a newly made object (count 1) to an out pointer as its base interface.
template <typename T>
HRESULT StoreNewComponent(T* object, IVelPlugin** out) noexcept {
  if (!object) return E_OUTOFMEMORY;
  *out = object;
  return S_OK;
}

}  // namespace ludorax
