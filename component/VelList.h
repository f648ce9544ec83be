// CVelList: an ordered list of component references.
#pragma once

#include "component/ComponentConstants.h"
#include "component/IVelLists.h"
#include "component/VelRefList.h"

namespace ludorax {

class CVelList final : public VelRefList<IVelList, IVelPlugin, kClassVelList> {
 public:
  static HRESULT STDMETHODCALLTYPE Create(IVelPlugin** out) noexcept;
};

}  // namespace ludorax
