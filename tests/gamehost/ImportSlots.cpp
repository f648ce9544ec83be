#include "tests/gamehost/ImportSlots.h"

#include <gtest/gtest.h>
#include <imagehlp.h>

namespace gamehost_test {

std::vector<ludorax::ImportSlot*> ImportSlotsOf(HMODULE module, const char* dll, const char* function) {
  std::vector<ludorax::ImportSlot*> slots;
  ULONG size = 0;
  const auto* descriptor = static_cast<const IMAGE_IMPORT_DESCRIPTOR*>(
      ::ImageDirectoryEntryToData(module, TRUE, IMAGE_DIRECTORY_ENTRY_IMPORT, &size));
  auto* image = reinterpret_cast<BYTE*>(module);
  for (; descriptor && descriptor->Name != 0; ++descriptor) {
    if (::lstrcmpiA(reinterpret_cast<const char*>(image + descriptor->Name), dll) != 0) continue;
    // The names come from the lookup table, which stays as the file has it.
    const auto* lookup = reinterpret_cast<const IMAGE_THUNK_DATA*>(image + descriptor->OriginalFirstThunk);
    auto* slot = reinterpret_cast<ludorax::ImportSlot*>(image + descriptor->FirstThunk);
    for (; lookup->u1.AddressOfData != 0; ++lookup, ++slot) {
      if (IMAGE_SNAP_BY_ORDINAL(lookup->u1.Ordinal)) continue;
      const auto* byName = reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(image + lookup->u1.AddressOfData);
      if (std::string(reinterpret_cast<const char*>(byName->Name)) == function) slots.push_back(slot);
    }
  }
  return slots;
}

ludorax::ImportSlot* OnlyImportSlot(HMODULE module, const char* dll, const char* function) {
  const std::vector<ludorax::ImportSlot*> slots = ImportSlotsOf(module, dll, function);
  EXPECT_EQ(slots.size(), 1u) << dll << "!" << function;
  static ludorax::ImportSlot none = 0;
  return slots.empty() ? &none : slots.front();
}

}  // namespace gamehost_test
