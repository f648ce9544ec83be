// The base interface of every component, and the holder callers keep components in.
#pragma once

#include <windows.h>

#include <cstdint>

#include "shared/Holders.h"

namespace ludorax {

// Reference-counted base of every component. A component is always used through the one
// interface its class implements; callers know which from the class id.
struct IVelPlugin {
  virtual uint32_t STDMETHODCALLTYPE GetId() noexcept = 0;
  virtual LONG STDMETHODCALLTYPE AddRef() noexcept = 0;
  // At 0 the object deletes itself.
  virtual LONG STDMETHODCALLTYPE Release() noexcept = 0;
  virtual LONG STDMETHODCALLTYPE GetRefCount() noexcept = 0;

 protected:
  ~IVelPlugin() = default;
};

// Makes one object of a class. A plain class's creator stores a new object (count 1) in
// *out; a shared class's creator stores the one instance, which the class table keeps.
using ComponentCreator = HRESULT(STDMETHODCALLTYPE*)(IVelPlugin** out);

// One counted reference to a component; reset and destruction release it.
template <typename T>
using VelPtr = ComPtr<T>;

}  // namespace ludorax
