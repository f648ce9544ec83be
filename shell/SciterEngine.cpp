#include "shell/SciterEngine.h"

#include "shared/DebugTrace.h"
#include "shared/SystemHelpers.h"
#include "shell/ShellConstants.h"

namespace ludorax {

const SciterApiTable* LoadSciterEngine(const wchar_t* libraryPath) {
  // Kept loaded for the life of the process: windows use it to the end.
  HMODULE library = ::LoadLibraryW(libraryPath);
  if (!library) return nullptr;
  // Through void*: FARPROC and the entry's type are unrelated function types.
  auto entry = reinterpret_cast<SciterApiEntry>(
      reinterpret_cast<void*>(::GetProcAddress(library, SCITER_API_ENTRY_NAME)));
  const SciterApiTable* table = entry ? entry() : nullptr;
  if (!table || table->size != sizeof(SciterApiTable)) {
    ::FreeLibrary(library);
    return nullptr;
  }
  return table;
}

const SciterApiTable& SciterEngine() {
  // Only from the program's folder: a library of that name elsewhere on the search path
  // is not ours.
  static const SciterApiTable* table = LoadSciterEngine((GetExeDir() + kEngineLibraryName).c_str());
  if (!table) {
    TraceDebug(L"SciterEngine: %ls is missing or unusable; the program ends\n", kEngineLibraryName);
    ::ExitProcess(static_cast<UINT>(kEngineMissingExitCode));
  }
  return *table;
}

}  // namespace ludorax
