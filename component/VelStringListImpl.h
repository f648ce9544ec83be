// CVelStringListImpl: an ordered list of string references.
#pragma once

#include <vector>

#include "component/ComponentConstants.h"
#include "component/IVelLists.h"
#include "component/VelPluginImpl.h"

namespace ludorax {

class CVelStringListImpl final : public VelPluginImpl<IVelStringList, kClassVelStringList> {
 public:
  static HRESULT STDMETHODCALLTYPE Create(IVelPlugin** out) noexcept;

  HRESULT STDMETHODCALLTYPE Add(IVelString* item) noexcept override;
  HRESULT STDMETHODCALLTYPE AddString(const wchar_t* text) noexcept override;
  uint32_t STDMETHODCALLTYPE GetCount() noexcept override;
  void STDMETHODCALLTYPE Clear() noexcept override;
  HRESULT STDMETHODCALLTYPE GetAt(uint32_t index, IVelString** out) noexcept override;

 private:
  HRESULT Append(VelPtr<IVelString> item) noexcept;

  std::vector<VelPtr<IVelString>> items_;
};

}  // namespace ludorax
