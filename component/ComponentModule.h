// The static table by which a module of the library makes its classes known.
#pragma once

#include "component/IVelPlugin.h"

namespace ludorax {

// One class of a module. A record whose id or creator is 0 ends the table.
struct ComponentModuleRecord {
  uint32_t classId;
  ComponentCreator creator;
  const wchar_t* className;
  uint16_t version;
  uint16_t flags;  // ComponentFlagShared, ComponentFlagReleaseFirst
};

// A module's table: the tag kComponentModuleTag, then its records.
struct ComponentModuleTable {
  uint32_t tag;
  const ComponentModuleRecord* records;
};

#if defined(__i386__)
static_assert(sizeof(ComponentModuleRecord) == 16, "module records are 16 bytes in the 32-bit build");
#endif

// The library's modules, ending with nullptr.
extern const ComponentModuleTable* const kComponentModules[];

}  // namespace ludorax
