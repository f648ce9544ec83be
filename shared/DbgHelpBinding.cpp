#include "shared/DbgHelpBinding.h"

#include <atomic>

#include "shared/Holders.h"

namespace ludorax {

namespace {

// Kept for the process: the crash filter may need it at any time until the end.
HMODULE g_dbgHelp = nullptr;
std::atomic<MiniDumpWriteDumpFunction> g_miniDumpWriteDump{nullptr};

}  // namespace

DbgHelpLoader SystemDbgHelpLoader() {
  return {[](const wchar_t* name) { return ::LoadLibraryW(name); },
          [](HMODULE module, const char* name) { return ::GetProcAddress(module, name); }};
}

bool BindDbgHelp(const DbgHelpLoader& loader) {
  if (g_miniDumpWriteDump.load()) return true;
  UniqueModule module(loader.load ? loader.load(kDbgHelpLibrary) : nullptr);
  if (!module || !loader.find) return false;
  FARPROC writer = nullptr;
  for (const char* name : kDbgHelpNames) {
    FARPROC found = loader.find(module.Get(), name);
    if (!found) return false;  // all are forgotten and the library is freed
    if (!writer) writer = found;  // the first name is the writer
  }
  g_dbgHelp = module.Release();
  g_miniDumpWriteDump.store(reinterpret_cast<MiniDumpWriteDumpFunction>(reinterpret_cast<void*>(writer)));
  return true;
}

MiniDumpWriteDumpFunction BoundMiniDumpWriteDump() noexcept { return g_miniDumpWriteDump.load(); }

}  // namespace ludorax
