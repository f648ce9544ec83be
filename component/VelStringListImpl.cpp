#include "component/VelStringListImpl.h"

#include <new>

#include "component/PluginString.h"

namespace ludorax {

HRESULT STDMETHODCALLTYPE CVelStringListImpl::Create(IVelPlugin** out) noexcept {
  return StoreNewComponent(new (std::nothrow) CVelStringListImpl(), out);
}

HRESULT STDMETHODCALLTYPE CVelStringListImpl::AddString(const wchar_t* text) noexcept {
  if (!text) return E_INVALIDARG;
  VelPtr<IVelString> copy;
  const HRESULT hr = MakePluginString(text, copy.Put());
  return FAILED(hr) ? hr : Append(std::move(copy));
}

}  // namespace ludorax
