// The two callbacks through which the crash handler names the dump file and builds the
// crash reporter's command line. They run inside the crash filter on the crashing thread,
// so they take no lock, allocate nothing and read only what start-up prepared.
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>

#include "shared/CrashNames.h"  // FormatDumpPath

namespace ludorax {

// Keeps the machine id for the dump names; called at start, before any crash can ask.
void PrepareCrashNames(const std::wstring& machineId);

// Fills `out` (at most `capacity` characters with the zero) with
// <folder>\<yyyyMMddhhmmssmmm>_3000_<machine id>_<file name><extension>.dmp for the
// running program and the local time, keeps it for BuildReporterCommand and returns 1.
// A path that does not fit, in `out` or whole in the reporter's parameters, names no
// dump: 0, and the reporter is told no file.
int BuildDumpPath(wchar_t* out, size_t capacity);
// The same for a given program path and time.
int BuildDumpPathFor(const wchar_t* programPath, const SYSTEMTIME& time, wchar_t* out, size_t capacity);
// Program: <program folder>\Nimbrelle.exe; parameters: "reason=%d&file=%s" with the last
// action code and the dump path kept by BuildDumpPath (empty when there is none). 1 when
// both fit.
int BuildReporterCommand(wchar_t* program, size_t programCapacity, wchar_t* parameters,
                         size_t parametersCapacity);

}  // namespace ludorax
