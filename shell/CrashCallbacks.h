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
// running program and the local time, keeps it for BuildReporterCommand, returns 1.
int BuildDumpPath(wchar_t* out, size_t capacity);
// Program: <program folder>\Nimbrelle.exe; parameters: "reason=%d&file=%s" with the last
// action code and the last dump path. Returns 1.
int BuildReporterCommand(wchar_t* program, size_t programCapacity, wchar_t* parameters,
                         size_t parametersCapacity);

}  // namespace ludorax
