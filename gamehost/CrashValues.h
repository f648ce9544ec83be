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

// The URL of the last navigate command, without a session token (it goes onto the
// reporter's command line).
const wchar_t* CrashGameUrl() noexcept;
void SetCrashGameUrl(const std::wstring& url);

// Keeps the machine id for the dump names and whether dumps carry data segments; called
// at start, before any crash can ask.
void PrepareGameHostCrashValues(const std::wstring& machineId, bool debugDump);
bool CrashDumpWithData() noexcept;

// The dump path for the running program and the local time, kept for the reporter
// callback. Returns 1; 0 (no dump) when the path does not fit the buffer.
int GetGameHostDumpPath(wchar_t* path, size_t capacity);
// <program folder>\Nimbrelle.exe and "reason=%d&gameurl=%s&file=%s". A game URL too long
// for the buffer is cut (the reporter only asks whether there is one); returns 0 (no
// report) when there is no dump path or the parameters cannot fit even so.
int GetGameHostReporterCommand(wchar_t* file, size_t fileCapacity, wchar_t* parameters, size_t parametersCapacity);

// The parameters for one reason, game URL and dump path, by the rules above.
bool FormatGameHostReporterParameters(int reason, const wchar_t* gameUrl, const wchar_t* dumpPath, wchar_t* out,
                                      size_t capacity);

}  // namespace ludorax
