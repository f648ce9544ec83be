// Reads a loaded module's import slots for one function, as the hooks tests check them.
#pragma once

#include <windows.h>

#include <vector>

#include "gamehost/ImportRewrite.h"

namespace gamehost_test {

// Every slot of `module` that imports `function` by name from `dll` (any letter case), in
// descriptor order.
std::vector<ludorax::ImportSlot*> ImportSlotsOf(HMODULE module, const char* dll, const char* function);

// The one slot; fails the test when there is not exactly one.
ludorax::ImportSlot* OnlyImportSlot(HMODULE module, const char* dll, const char* function);

}  // namespace gamehost_test
