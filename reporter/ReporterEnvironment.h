// What the crash reporter reads and does outside itself, gathered so that tests can put
// their own folders, clock, wait and opener in.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>

#include "shared/SetupConf.h"

namespace ludorax {

struct ReporterEnvironment {
  // The folder of config.xml, Config.ini, the dumps and the main program; no final "\".
  std::wstring programFolder;
  // Where the settings store reads (the reporter never writes it).
  SetupConfPlaces settingsPlaces;
  // Opens a URL in the default browser, or starts a program with parameters.
  std::function<void(const std::wstring& target, const std::wstring& parameters)> open;
  std::function<void(DWORD milliseconds)> sleep;
  // Seconds since 1970-01-01 UTC.
  std::function<int64_t()> now;

  // The running program's folder and settings, ShellExecuteW, Sleep and _time64.
  static ReporterEnvironment ForThisProgram();
};

}  // namespace ludorax
