// The class table behind CreateComponent: registration of module tables, creation of
// plain and shared objects, and the release of the shared instances at shutdown.
#pragma once

#include <array>
#include <atomic>

#include "component/ComponentConstants.h"
#include "component/ComponentModule.h"
#include "shared/CriticalSection.h"

namespace ludorax {

class ComponentClassTable {
 public:
  ComponentClassTable() = default;
  ComponentClassTable(const ComponentClassTable&) = delete;
  ComponentClassTable& operator=(const ComponentClassTable&) = delete;

  // Copies the records of every tagged table (list ends with nullptr) into the class table
  // and counts one more user. Always S_OK.
  HRESULT RegisterModules(const ComponentModuleTable* const* modules) noexcept;
  // Matches one RegisterModules; the last match releases every shared instance. Always S_OK.
  HRESULT ReleaseSingletons() noexcept;
  // A new object of a plain class, or the shared instance with one more reference.
  // Unknown and out-of-range ids fail with *out null.
  HRESULT Create(uint32_t classId, IVelPlugin** out) noexcept;

  // The registered name of a class, or nullptr.
  const wchar_t* ClassName(uint32_t classId) const noexcept;

 private:
  struct Entry {
    ComponentCreator creator = nullptr;
    const wchar_t* className = nullptr;
    // nullptr: plain class or not registered; NotCreated(): shared, not made yet (or its
    // creation failed); else the shared instance, holding the table's reference.
    std::atomic<IVelPlugin*> instance{nullptr};
    uint16_t version = 0;
    uint16_t flags = 0;
  };

  static IVelPlugin* NotCreated() noexcept { return reinterpret_cast<IVelPlugin*>(static_cast<intptr_t>(-1)); }
  static bool IsLive(IVelPlugin* instance) noexcept { return instance && instance != NotCreated(); }
  void RegisterRecord(const ComponentModuleRecord& record) noexcept;
  HRESULT CreateShared(Entry& entry) noexcept;

  std::array<Entry, kComponentClassTableSize> classes_{};
  long componentUserCount_ = 0;  // registrations not yet matched by a release
  // Re-entrant: a creator may ask for another shared class.
  CCriticalSection componentRegistryLock_;  // registration and the shutdown release
  CCriticalSection componentCreationLock_;  // making a shared instance
};

}  // namespace ludorax
