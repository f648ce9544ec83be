// The minidump writer from dbghelp, bound by name at run time. The library must offer
// every function the crash reports may need, or none of them is used.
#pragma once

#include <windows.h>
#include <dbghelp.h>

namespace ludorax {

using MiniDumpWriteDumpFunction = BOOL(WINAPI*)(HANDLE, DWORD, HANDLE, MINIDUMP_TYPE,
                                                PMINIDUMP_EXCEPTION_INFORMATION,
                                                PMINIDUMP_USER_STREAM_INFORMATION, PMINIDUMP_CALLBACK_INFORMATION);

// How the library and its functions are found; tests put in one that lacks a name.
struct DbgHelpLoader {
  HMODULE (*load)(const wchar_t* name);
  FARPROC (*find)(HMODULE module, const char* name);
};
DbgHelpLoader SystemDbgHelpLoader();

inline constexpr wchar_t kDbgHelpLibrary[] = L"DBGHELP.DLL";
inline constexpr const char* kDbgHelpNames[] = {
    "MiniDumpWriteDump", "SymCleanup",           "SymEnumSymbols",      "SymSetOptions",
    "SymInitialize",     "SymSetContext",        "SymGetLineFromAddr64", "SymFromAddr",
    "StackWalk64",       "SymFunctionTableAccess64", "SymGetModuleBase64", "SymGetTypeInfo",
};

// Loads the library and resolves every name; when one is missing, the library is freed and
// nothing is bound. The binding lasts for the process. True when bound.
bool BindDbgHelp(const DbgHelpLoader& loader);
// The bound writer; null when dbghelp is not bound.
MiniDumpWriteDumpFunction BoundMiniDumpWriteDump() noexcept;

}  // namespace ludorax
