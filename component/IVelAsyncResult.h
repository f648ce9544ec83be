// The completion callback of the component library's asynchronous operations.
#pragma once

#include "component/IVelPlugin.h"

namespace ludorax {

struct IVelAsyncResult : IVelPlugin {
  virtual uint32_t STDMETHODCALLTYPE GetStatus() noexcept = 0;
  // The operation ended with `result`, and `object` (may be NULL) as its product.
  virtual HRESULT STDMETHODCALLTYPE Complete(HRESULT result, IVelPlugin* object) noexcept = 0;
  // The product with one more reference (or NULL) when `object` is given; the stored result.
  virtual HRESULT STDMETHODCALLTYPE GetResult(IVelPlugin** object) noexcept = 0;

 protected:
  ~IVelAsyncResult() = default;
};

}  // namespace ludorax
