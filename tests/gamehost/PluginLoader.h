// plugin_loader.dll, which the scripted game host imports: it stands in for the browser's
// module that loads a plug-in, so the plug-in is loaded through that module's own import.
#pragma once

#include <windows.h>

#ifdef LUDORAX_PLUGIN_LOADER_BUILD
#define LUDORAX_PLUGIN_LOADER_API extern "C" __declspec(dllexport)
#else
#define LUDORAX_PLUGIN_LOADER_API extern "C" __declspec(dllimport)
#endif

// Loads the plug-in module and starts its wave writer; false when either fails.
LUDORAX_PLUGIN_LOADER_API BOOL LoadGamePlugin(const wchar_t* path);
