#include "reporter/ReporterEnvironment.h"

#include <shellapi.h>

#include <ctime>

#include "shared/SystemHelpers.h"

namespace ludorax {

ReporterEnvironment ReporterEnvironment::ForThisProgram() {
  ReporterEnvironment environment;
  environment.programFolder = GetModulePath(0);
  environment.settingsPlaces = SetupConfPlaces::ForThisProgram();
  environment.open = [](const std::wstring& target, const std::wstring& parameters) {
    ::ShellExecuteW(nullptr, nullptr, target.c_str(), parameters.c_str(), nullptr, SW_SHOW);
  };
  environment.sleep = [](DWORD milliseconds) { ::Sleep(milliseconds); };
  environment.now = [] { return static_cast<int64_t>(::_time64(nullptr)); };
  return environment;
}

}  // namespace ludorax
