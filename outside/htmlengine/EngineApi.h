// The function table of this engine (the DLL's "SciterAPI" entry hands it out).
#pragma once

#include "outside/htmlengine/SciterApi.h"

namespace htmlengine {

const SciterApiTable* EngineApiTable();

}  // namespace htmlengine
