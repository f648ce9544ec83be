// CVelStringListImpl: an ordered list of string references.
#pragma once

#include "component/ComponentConstants.h"
#include "component/IVelLists.h"
#include "component/VelRefList.h"

namespace ludorax {

class CVelStringListImpl final : public VelRefList<IVelStringList, IVelString, kClassVelStringList> {
 public:
  static HRESULT STDMETHODCALLTYPE Create(IVelPlugin** out) noexcept;

  HRESULT STDMETHODCALLTYPE AddString(const wchar_t* text) noexcept override;
};

}  // namespace ludorax
