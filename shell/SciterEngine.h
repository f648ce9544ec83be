// The HTML engine's function table. The engine library is loaded on the first call, from
// the program's own folder; without it (or its entry, or with a table of another layout)
// the process ends with exit code -1, as nothing of the program can be shown.
#pragma once

#include "outside/htmlengine/SciterApi.h"

namespace ludorax {

const SciterApiTable& SciterEngine();

// The loading itself: the table, or null when the library is unusable. For tests.
const SciterApiTable* LoadSciterEngine(const wchar_t* libraryPath);

}  // namespace ludorax
