#include "gamehost/CrashValues.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cwchar>

#include "accounts/SessionToken.h"
#include "gamehost/GameHostConstants.h"
#include "shared/CrashNames.h"
#include "shared/TextHelpers.h"

namespace ludorax {

namespace {

std::atomic<int> g_crashGameId{kDefaultCrashGameId};
wchar_t g_crashGameUrl[kCrashTextCapacity];
wchar_t g_machineId[kCrashMachineIdCapacity];
std::atomic<bool> g_debugDump{false};
// The last dump path; the reporter callback passes it on.
wchar_t g_dumpPathBuffer[kCrashTextCapacity];

// Copies the encoded text cut to the buffer, never in the middle of an escape.
void CopyEncodedCut(wchar_t* out, size_t capacity, const wchar_t* text, size_t length) {
  if (capacity == 0) return;
  CopyCut(out, capacity, text, EscapeSafeLength(text, std::min(length, capacity - 1)));
}

// The reporter's line with the longest reason and no game URL, which gives way first.
bool GameHostReporterLineFits(const wchar_t* dumpPath) {
  wchar_t longestLine[kCrashTextCapacity];
  return FormatCut(longestLine, kCrashTextCapacity, kGameHostReporterFormat, INT_MIN, L"", dumpPath);
}

}  // namespace

int CrashGameId() noexcept { return g_crashGameId.load(); }
void SetCrashGameId(int gameId) noexcept { g_crashGameId.store(gameId); }

const wchar_t* CrashGameUrl() noexcept { return g_crashGameUrl; }

void SetCrashGameUrl(const std::wstring& url) {
  const std::wstring encoded = Utf8ToWide(UrlEncodeComponent(WideToUtf8(StripSessionToken(url))));
  CopyEncodedCut(g_crashGameUrl, kCrashTextCapacity, encoded.c_str(), encoded.size());
}

void PrepareGameHostCrashValues(const std::wstring& machineId, bool debugDump) {
  CopyCut(g_machineId, kCrashMachineIdCapacity, machineId.c_str(), machineId.size());
  g_debugDump.store(debugDump);
}

bool CrashDumpWithData() noexcept { return g_debugDump.load(); }

int GetGameHostDumpPathFor(const wchar_t* programPath, const SYSTEMTIME& time, wchar_t* path, size_t capacity) {
  return BuildCrashDumpPath(programPath, time, g_machineId, GameHostReporterLineFits, g_dumpPathBuffer, path,
                            capacity);
}

int GetGameHostDumpPath(wchar_t* path, size_t capacity) {
  return BuildCrashDumpPathNow(g_machineId, GameHostReporterLineFits, g_dumpPathBuffer, path, capacity);
}

bool FormatGameHostReporterParameters(int reason, const wchar_t* gameUrl, const wchar_t* dumpPath, wchar_t* out,
                                      size_t capacity) {
  if (!out || capacity == 0) return false;
  if (!gameUrl) gameUrl = L"";
  if (!dumpPath) dumpPath = L"";
  if (FormatCut(out, capacity, kGameHostReporterFormat, reason, gameUrl, dumpPath)) return true;
  // Too long: the game URL gives way, the dump path never does. An empty URL still marks
  // a game host's crash.
  if (!FormatCut(out, capacity, kGameHostReporterFormat, reason, L"", dumpPath)) {
    out[0] = L'\0';
    return false;
  }
  const size_t room = capacity - 1 - wcslen(out);
  wchar_t cutUrl[kCrashTextCapacity];
  CopyEncodedCut(cutUrl, std::min(kCrashTextCapacity, room + 1), gameUrl, wcslen(gameUrl));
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
