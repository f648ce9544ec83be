// CVelList: an ordered list of component references.
#pragma once

#include <vector>

#include "component/ComponentConstants.h"
#include "component/IVelLists.h"
#include "component/VelPluginImpl.h"

namespace ludorax {

class CVelList final : public VelPluginImpl<IVelList, kClassVelList> {
 public:
  static HRESULT STDMETHODCALLTYPE Create(IVelPlugin** out) noexcept;

  HRESULT STDMETHODCALLTYPE Add(IVelPlugin* item) noexcept override;
  uint32_t STDMETHODCALLTYPE GetCount() noexcept override;
  void STDMETHODCALLTYPE Clear() noexcept override;
  HRESULT STDMETHODCALLTYPE GetAt(uint32_t index, IVelPlugin** out) noexcept override;

 private:
  std::vector<VelPtr<IVelPlugin>> items_;
};

}  // namespace ludorax
