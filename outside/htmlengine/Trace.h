// The engine's diagnostics: to the debugger output, and to a receiver that a test
// or a host may set (e.g. to assert that a page uses no unknown CSS property).
#pragma once

#include "outside/htmlengine/SciterApi.h"

namespace htmlengine {

void SetTraceReceiver(EngineTraceReceiver receiver, void* param);
// printf-style with MinGW's conversions: %ls wide, %hs narrow.
void Trace(const wchar_t* format, ...);

}  // namespace htmlengine
