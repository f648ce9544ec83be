// What a crash report of the game host carries, and the two callbacks through which the
// crash handler names the dump file and builds the reporter's command line. The callbacks
// run inside the crash filter on the crashing thread: they take no lock, allocate nothing
// and read only what was prepared before.
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>

namespace ludorax {

// The reason a crash report carries: the game id the page announced, 1001 before.
int CrashGameId() noexcept;
void SetCrashGameId(int gameId) noexcept;

// The URL of the last navigate command as the reporter's line carries it: without a
// session token and percent-encoded as one value, so that nothing in it reads as a key of
// the line.
const wchar_t* CrashGameUrl() noexcept;
void SetCrashGameUrl(const std::wstring& url);

// Keeps the machine id for the dump names and whether dumps carry data segments; called
// at start, before any crash can ask.
void PrepareGameHostCrashValues(const std::wstring& machineId, bool debugDump);
bool CrashDumpWithData() noexcept;

// The dump path for the running program and the local time, kept for the reporter
// callback; returns 1. A path that does not fit, in `path` or whole in the reporter's
// parameters, names no dump: 0, and the reporter is told no file.
int GetGameHostDumpPath(wchar_t* path, size_t capacity);
// The same for a given program path and time.
int GetGameHostDumpPathFor(const wchar_t* programPath, const SYSTEMTIME& time, wchar_t* path, size_t capacity);
// <program folder>\Nimbrelle.exe and "reason=%d&gameurl=%s&file=%s"; the game URL gives
// way to what fits (the reporter only asks whether there is one), the dump path never
// does. 1 when both fit.
int GetGameHostReporterCommand(wchar_t* file, size_t fileCapacity, wchar_t* parameters, size_t parametersCapacity);

// The parameters for one reason, game URL and dump path (either may be empty), by the
// rules above; false when they cannot fit even without the URL.
bool FormatGameHostReporterParameters(int reason, const wchar_t* gameUrl, const wchar_t* dumpPath, wchar_t* out,
                                      size_t capacity);

}  // namespace ludorax
