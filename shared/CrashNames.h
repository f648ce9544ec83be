// The names that both programs' crash callbacks build: the dump file's path and the crash
// reporter's program. They run inside the crash filter, so nothing here allocates.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdio>

namespace ludorax {

inline constexpr wchar_t kReporterProgramName[] = L"\\Nimbrelle.exe";
inline constexpr wchar_t kDumpProductCode[] = L"3000";
// Configuration string 101 with this exact value makes dumps carry data segments.
inline constexpr wchar_t kDebugSwitchValue[] = L"debug";
// Dump paths and reporter parameters are built in buffers of this many characters.
inline constexpr size_t kCrashTextCapacity = 260;
// The machine id that dump names carry, read at start.
inline constexpr size_t kCrashMachineIdCapacity = 64;

// Copies at most `capacity` - 1 characters and the zero.
void CopyCut(wchar_t* out, size_t capacity, const wchar_t* text, size_t length);

// The length of a percent-encoded text's first `length` characters, less an escape ("%XX")
// that the cut would split.
size_t EscapeSafeLength(const wchar_t* text, size_t length);

// _snwprintf leaves a cut text without its zero; this always ends it. True when the whole
// text fit.
template <typename... Args>
bool FormatCut(wchar_t* out, size_t capacity, const wchar_t* format, Args... args) {
  if (!out || capacity == 0) return false;
  const int written = _snwprintf(out, capacity, format, args...);
  out[capacity - 1] = L'\0';
  return written >= 0 && static_cast<size_t>(written) < capacity;
}

// <folder>\<yyyyMMddhhmmssmmm>_3000_<machine id>_<file name><extension>.dmp for one program
// path, time and machine id; cut to `capacity`. True when the whole path fit.
bool FormatDumpPath(const wchar_t* programPath, const SYSTEMTIME& time, const wchar_t* machineId, wchar_t* out,
                    size_t capacity);

// Whether the reporter's parameter line for this dump path fits its buffer: each program
// formats its own line.
using ReporterLineFits = bool (*)(const wchar_t* dumpPath);

// Formats the dump path for a program path and time into `kept` (kCrashTextCapacity
// characters, which the reporter callback reads later) and copies it to `out`; returns 1.
// A cut path would name another file, and a cut reporter line another dump: when either
// does not fit, or `out` cannot hold the path, both are emptied and it returns 0.
int BuildCrashDumpPath(const wchar_t* programPath, const SYSTEMTIME& time, const wchar_t* machineId,
                       ReporterLineFits lineFits, wchar_t* kept, wchar_t* out, size_t capacity);
// The same for the running program and the local time.
int BuildCrashDumpPathNow(const wchar_t* machineId, ReporterLineFits lineFits, wchar_t* kept, wchar_t* out,
                          size_t capacity);

// <folder of the running program>\Nimbrelle.exe; true when it fit.
bool FormatReporterProgram(wchar_t* out, size_t capacity);

}  // namespace ludorax
