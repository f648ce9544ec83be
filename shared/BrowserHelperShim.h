// Temporary stand-in for the settings store; removed once it is merged.
#pragma once

#include <string>

#include "shared/MachineId.h"

namespace ludorax {

inline std::wstring ReadSetupValue(int key) { return key == 0 ? MakeMachineId() : std::wstring(); }

}  // namespace ludorax
