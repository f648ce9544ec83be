#include "gamehost/CrashValues.h"

#include <algorithm>
#include <atomic>
#include <cwchar>

#include "accounts/SessionToken.h"
#include "gamehost/GameHostConstants.h"
#include "shared/CrashNames.h"

namespace ludorax {

namespace {

constexpr size_t kMachineIdCapacity = 64;

std::atomic<int> g_crashGameId{kDefaultCrashGameId};
wchar_t g_crashGameUrl[kCrashTextCapacity];
wchar_t g_machineId[kMachineIdCapacity];
std::atomic<bool> g_debugDump{false};
// The last dump path; the reporter callback passes it on.
wchar_t g_dumpPathBuffer[kCrashTextCapacity];

}  // namespace

int CrashGameId() noexcept { return g_crashGameId.load(); }
void SetCrashGameId(int gameId) noexcept { g_crashGameId.store(gameId); }

const wchar_t* CrashGameUrl() noexcept { return g_crashGameUrl; }

void SetCrashGameUrl(const std::wstring& url) {
  const std::wstring shown = StripSessionToken(url);
  CopyCut(g_crashGameUrl, kCrashTextCapacity, shown.c_str(), shown.size());
}

void PrepareGameHostCrashValues(const std::wstring& machineId, bool debugDump) {
  CopyCut(g_machineId, kMachineIdCapacity, machineId.c_str(), machineId.size());
  g_debugDump.store(debugDump);
}

bool CrashDumpWithData() noexcept { return g_debugDump.load(); }

int GetGameHostDumpPath(wchar_t* path, size_t capacity) {
  SYSTEMTIME now{};
  ::GetLocalTime(&now);
  wchar_t program[MAX_PATH] = L"";
  ::GetModuleFileNameW(nullptr, program, MAX_PATH);
  if (!FormatDumpPath(program, now, g_machineId, g_dumpPathBuffer, kCrashTextCapacity)) {
    // A cut path would name another file: no dump rather than a wrong one.
    g_dumpPathBuffer[0] = L'\0';
    if (path && capacity) path[0] = L'\0';
    return 0;
  }
  if (!path || capacity <= wcslen(g_dumpPathBuffer)) return 0;
  CopyCut(path, capacity, g_dumpPathBuffer, wcslen(g_dumpPathBuffer));
  return 1;
}

bool FormatGameHostReporterParameters(int reason, const wchar_t* gameUrl, const wchar_t* dumpPath, wchar_t* out,
                                      size_t capacity) {
  if (!out || capacity == 0 || !dumpPath || !*dumpPath) return false;
  if (!gameUrl) gameUrl = L"";
  if (FormatCut(out, capacity, kGameHostReporterFormat, reason, gameUrl, dumpPath)) return true;
  // Too long: the game URL gives way (its presence is all the reporter reads), the dump
  // path never does; an empty URL would make it a main-program crash, so one character stays.
  wchar_t empty[1] = L"";
  const bool fitsWithoutUrl = FormatCut(out, capacity, kGameHostReporterFormat, reason, empty, dumpPath);
  const size_t room = fitsWithoutUrl ? capacity - 1 - wcslen(out) : 0;
  if (!gameUrl || !*gameUrl || room == 0) {
    out[0] = L'\0';
    return false;
  }
  wchar_t cutUrl[kCrashTextCapacity];
  CopyCut(cutUrl, std::min(kCrashTextCapacity, room + 1), gameUrl, wcslen(gameUrl));
  return FormatCut(out, capacity, kGameHostReporterFormat, reason, cutUrl, dumpPath);
}

int GetGameHostReporterCommand(wchar_t* file, size_t fileCapacity, wchar_t* parameters, size_t parametersCapacity) {
  if (!FormatReporterProgram(file, fileCapacity)) return 0;
  return FormatGameHostReporterParameters(CrashGameId(), g_crashGameUrl, g_dumpPathBuffer, parameters,
                                          parametersCapacity)
             ? 1
             : 0;
}

}  // namespace ludorax
