// The DLL's one export: the engine's function table, looked up by name.
#include "outside/htmlengine/EngineApi.h"

extern "C" __declspec(dllexport) const SciterApiTable* SciterAPI() { return htmlengine::EngineApiTable(); }
