// The crash-loop counters in Config.ini beside the programs (section AppInfo, which also
// holds the channel, VerExt, that is never touched here).
#pragma once

#include <optional>
#include <string>

#include "reporter/CrashLoopGuard.h"

namespace ludorax {

// <program folder>\Config.ini
std::wstring CrashCounterFilePath(const std::wstring& programFolder);

// A missing file or entry reads as 0.
CrashCounters ReadCrashCounters(const std::wstring& iniPath);

// Writes the given entries as decimal text, CrashTime first, into a copy of the file that
// then replaces it, so a crash mid-write leaves the old file whole. False on failure.
bool WriteCrashCounters(const std::wstring& iniPath, std::optional<int> crashTime, std::optional<int> crashCount);

}  // namespace ludorax
