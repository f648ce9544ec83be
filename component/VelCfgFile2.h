// CVelCfgFile2: the value cache over the raw store CVelCfgFile, with zlib from CZlib.
#pragma once

#include "component/ComponentConstants.h"
#include "component/ICfgFile.h"
#include "component/ICfgFile2.h"
#include "component/VelCache2Base.h"
#include "component/VelCacheBase.h"
#include "component/VelPluginImpl.h"

namespace ludorax {

// No lock of its own: the store below serialises.
class CVelCfgFile2 final : public VelPluginImpl<CVelCache2BaseT<ICfgFile2, ICfgFile>, kClassVelCfgFile2> {
 public:
  // Creator of the class: over the shared raw store and compression component.
  static HRESULT STDMETHODCALLTYPE Create(IVelPlugin** out) noexcept;
  // The same over given components (either may be null: its operations then fail).
  static HRESULT CreateOver(VelPtr<ICfgFile> store, VelPtr<IZlib> zlib, IVelPlugin** out) noexcept;

  HRESULT STDMETHODCALLTYPE Close() noexcept override;
  // The store's transaction (see CVelCacheBaseT::RunInTransaction).
  HRESULT RunInTransaction(HRESULT (*work)(void* context), void* context) noexcept;

 private:
  CVelCfgFile2(VelPtr<ICfgFile> store, VelPtr<IZlib> zlib) noexcept;
  CVelCacheBaseT<ICfgFile>* Store() const noexcept;
};

// Runs work(context) in one transaction of the value cache's store. A cache of another kind
// offers none: the work then runs on its own, in a fault guard.
HRESULT RunCacheTransaction(ICfgFile2* cache, HRESULT (*work)(void* context), void* context) noexcept;

}  // namespace ludorax
