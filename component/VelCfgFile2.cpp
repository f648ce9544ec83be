#include "component/VelCfgFile2.h"

#include <new>

#include "component/ComponentFactory.h"
#include "component/VelCacheBase.h"

namespace ludorax {

CVelCfgFile2::CVelCfgFile2(VelPtr<ICfgFile> store, VelPtr<IZlib> zlib) noexcept
    : VelPluginImpl(std::in_place, std::move(store), std::move(zlib)) {}

HRESULT STDMETHODCALLTYPE CVelCfgFile2::Create(IVelPlugin** out) noexcept {
  VelPtr<ICfgFile> store;
  VelPtr<IZlib> zlib;
  if (FAILED(CreateComponentAs(kClassVelCfgFile, &store))) ::OutputDebugStringW(L"Value cache: no store\n");
  if (FAILED(CreateComponentAs(kClassZlib, &zlib))) ::OutputDebugStringW(L"Value cache: no compression\n");
  return CreateOver(std::move(store), std::move(zlib), out);
}

HRESULT CVelCfgFile2::CreateOver(VelPtr<ICfgFile> store, VelPtr<IZlib> zlib, IVelPlugin** out) noexcept {
  return StoreNewComponent(new (std::nothrow) CVelCfgFile2(std::move(store), std::move(zlib)), out);
}

HRESULT STDMETHODCALLTYPE CVelCfgFile2::Close() noexcept {
  auto* store = dynamic_cast<CVelCacheBaseT<ICfgFile>*>(below().Get());
  return store ? store->Close() : E_FAIL;
}

}  // namespace ludorax
