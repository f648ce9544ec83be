#include "component/VelList.h"

#include <new>

namespace ludorax {

HRESULT STDMETHODCALLTYPE CVelList::Create(IVelPlugin** out) noexcept {
  return StoreNewComponent(new (std::nothrow) CVelList(), out);
}

}  // namespace ludorax
