// The one factory of the component library.
#pragma once

#include "component/ComponentConstants.h"
#include "component/IVelPlugin.h"

namespace ludorax {

// Makes a component by class id: a plain class gives a new object, a shared class its one
// instance with one more reference. kComponentRegisterModules registers the library's
// module tables; kComponentReleaseShared matches one registration and, on the last one,
// releases the shared instances. Any other id fails with *out null when it has no class.
HRESULT STDMETHODCALLTYPE CreateComponent(uint32_t classId, IVelPlugin** out) noexcept;

HRESULT RegisterComponentModules() noexcept;
HRESULT ReleaseComponentSingletons() noexcept;

// CreateComponent into a holder of the class's interface. The caller names the interface
// that belongs to the id; an object of another class is refused.
template <typename Interface>
HRESULT CreateComponentAs(uint32_t classId, VelPtr<Interface>* out) noexcept {
  if (!out) return E_INVALIDARG;
  out->Reset();
  IVelPlugin* plugin = nullptr;
  HRESULT hr = CreateComponent(classId, &plugin);
  if (FAILED(hr)) return hr;
  if (plugin->GetId() != classId) {
    plugin->Release();
    return E_NOINTERFACE;
  }
  *out = VelPtr<Interface>::Attach(static_cast<Interface*>(plugin));
  return S_OK;
}

}  // namespace ludorax
