// CVelDWORDListImpl: an ordered list of 32-bit values.
#pragma once

#include <vector>

#include "component/ComponentConstants.h"
#include "component/IVelLists.h"
#include "component/VelPluginImpl.h"

namespace ludorax {

class CVelDWORDListImpl final : public VelPluginImpl<IVelDWORDList, kClassVelDWORDList> {
 public:
  static HRESULT STDMETHODCALLTYPE Create(IVelPlugin** out) noexcept;

  HRESULT STDMETHODCALLTYPE Add(uint32_t value) noexcept override;
  uint32_t STDMETHODCALLTYPE GetCount() noexcept override;
  void STDMETHODCALLTYPE Clear() noexcept override;
  HRESULT STDMETHODCALLTYPE GetAt(uint32_t index, uint32_t* out) noexcept override;

 private:
  std::vector<uint32_t> values_;
};

}  // namespace ludorax
