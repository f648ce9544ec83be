#include "component/ComponentFactory.h"

#include "component/ComponentClassTable.h"

namespace ludorax {

namespace {

ComponentClassTable& ProcessClassTable() noexcept {
  // Never destroyed: shared instances are released by the explicit shutdown call, and a
  // component released late during exit must still find the table.
  static ComponentClassTable* table = new ComponentClassTable();
  return *table;
}

}  // namespace

HRESULT RegisterComponentModules() noexcept { return ProcessClassTable().RegisterModules(kComponentModules); }

HRESULT ReleaseComponentSingletons() noexcept { return ProcessClassTable().ReleaseSingletons(); }

HRESULT STDMETHODCALLTYPE CreateComponent(uint32_t classId, IVelPlugin** out) noexcept {
  if (classId == kComponentRegisterModules) return RegisterComponentModules();
  if (classId == kComponentReleaseShared) return ReleaseComponentSingletons();
  return ProcessClassTable().Create(classId, out);
}

}  // namespace ludorax
