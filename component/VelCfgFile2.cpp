#include "component/VelCfgFile2.h"

#include <new>

#include "component/ComponentFactory.h"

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

CVelCacheBaseT<ICfgFile>* CVelCfgFile2::Store() const noexcept {
  return dynamic_cast<CVelCacheBaseT<ICfgFile>*>(below().Get());
}

HRESULT STDMETHODCALLTYPE CVelCfgFile2::Close() noexcept {
  CVelCacheBaseT<ICfgFile>* store = Store();
  return store ? store->Close() : E_FAIL;
}

HRESULT CVelCfgFile2::RunInTransaction(HRESULT (*work)(void* context), void* context) noexcept {
  CVelCacheBaseT<ICfgFile>* store = Store();
  return store ? store->RunInTransaction(work, context) : RunFaultGuarded(work, context);
}

HRESULT RunCacheTransaction(ICfgFile2* cache, HRESULT (*work)(void* context), void* context) noexcept {
  if (auto* ours = dynamic_cast<CVelCfgFile2*>(cache)) return ours->RunInTransaction(work, context);
  return RunFaultGuarded(work, context);
}

}  // namespace ludorax
