// plugin_loader.dll: loads a game plug-in as the browser's modules do, with its own
// imported LoadLibraryW and GetProcAddress.
#define LUDORAX_PLUGIN_LOADER_BUILD
#include "tests/gamehost/HookTestModules.h"
#include "tests/gamehost/PluginLoader.h"

BOOL LoadGamePlugin(const wchar_t* path) {
  HMODULE plugin = ::LoadLibraryW(path);  // kept: the plug-in plays until the host ends
  if (!plugin) return FALSE;
  auto start = reinterpret_cast<StartWaveWriterFunction>(
      reinterpret_cast<void*>(::GetProcAddress(plugin, kStartWaveWriterExport)));
  return start && start();
}
