#include "reporter/CrashCounterFile.h"

#include <windows.h>

#include "reporter/ReporterConstants.h"
#include "shared/FileContents.h"
#include "shared/SetupConfConstants.h"

namespace ludorax {

std::wstring CrashCounterFilePath(const std::wstring& programFolder) {
  return programFolder + L"\\" + kAppConfigIniName;
}

CrashCounters ReadCrashCounters(const std::wstring& iniPath) {
  CrashCounters counters;
  counters.crashTime = static_cast<int>(::GetPrivateProfileIntW(kAppInfoSection, kCrashTimeEntry, 0, iniPath.c_str()));
  counters.crashCount = static_cast<int>(::GetPrivateProfileIntW(kAppInfoSection, kCrashCountEntry, 0, iniPath.c_str()));
  return counters;
}

bool WriteCrashCounters(const std::wstring& iniPath, std::optional<int> crashTime, std::optional<int> crashCount) {
  return EditThroughCopy(iniPath, [&](const std::wstring& copy) {
    auto write = [&copy](const wchar_t* entry, std::optional<int> value) {
      return !value || ::WritePrivateProfileStringW(kAppInfoSection, entry, std::to_wstring(*value).c_str(), copy.c_str());
    };
    return write(kCrashTimeEntry, crashTime) && write(kCrashCountEntry, crashCount);
  });
}

}  // namespace ludorax
