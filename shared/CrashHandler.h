// CCrashHandler: the one process-wide unhandled-exception filter of the main program and
// the game host. On a crash it writes a minidump to the file the program names and starts
// the crash reporter with the command the program builds, both through callbacks set
// before the handler is installed. The filter runs on the crashing thread while the
// others still run: it allocates nothing and takes no lock.
#pragma once

#include <windows.h>

#include <cstddef>
#include <string_view>

#include "shared/DbgHelpBinding.h"

namespace ludorax {

// Fills `path` (with its zero, at most `capacity` characters) with the dump file's path;
// 1 when a dump is to be written.
using CrashDumpPathCallback = int (*)(wchar_t* path, size_t capacity);
// Fills the reporter's program and its parameters; 1 when it is to be started.
using CrashReporterCallback = int (*)(wchar_t* program, size_t programCapacity, wchar_t* parameters,
                                      size_t parametersCapacity);

// MiniDumpNormal, or MiniDumpWithDataSegs for the debug switch.
enum CrashDumpType : int { kCrashDumpNormal = 0, kCrashDumpWithDataSegs = 1 };
// The dump type for configuration string 101: data segments only for exactly "debug".
int CrashDumpTypeFor(std::wstring_view debugSwitch);

// What the crash handler uses; set before it is installed.
void SetCrashDumpPathCallback(CrashDumpPathCallback callback);
void SetCrashReporterCallback(CrashReporterCallback callback);
// The filter to install; without one, DefaultCrashFilter.
void SetCrashFilter(LPTOP_LEVEL_EXCEPTION_FILTER filter);
void SetCrashDumpType(int dumpType);
// How dbghelp is found (the system's loader unless a test sets another).
void SetCrashDbgHelpLoader(const DbgHelpLoader& loader);

// An exception raised for std::terminate and abort(), which would otherwise end the
// process without passing the filter.
inline constexpr DWORD kTerminateExceptionCode = 0xE04C5854;

class CCrashHandler {
 public:
  // Binds dbghelp, installs the filter, keeps critical-error boxes away, sends
  // std::terminate and abort() to the filter, and locks the filter in place: later calls
  // of SetUnhandledExceptionFilter by any module install nothing and return null.
  CCrashHandler();
  CCrashHandler(const CCrashHandler&) = delete;
  CCrashHandler& operator=(const CCrashHandler&) = delete;
};

// The crash filter: under a debugger or for a breakpoint 0 (continue the search); else,
// when a dump path is given, the dump and then the reporter, and 1 (the process ends).
LONG WINAPI CrashExceptionFilter(EXCEPTION_POINTERS* exception);
// Without a filter of the program's: 0 under a debugger or for a breakpoint, else 1.
LONG WINAPI DefaultCrashFilter(EXCEPTION_POINTERS* exception);

// Writes a minidump of this process to the file; without exception pointers, at the
// caller's own place, and the caller goes on. False when dbghelp is not bound or the
// writer fails.
bool WriteMiniDump(HANDLE file, EXCEPTION_POINTERS* exception);

// Overwrites the start of kernel32's SetUnhandledExceptionFilter so that it returns null
// and installs nothing. False when it could not be written.
bool LockUnhandledExceptionFilter();

}  // namespace ludorax
