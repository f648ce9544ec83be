#include "shell/CrashCallbacks.h"

#include <climits>
#include <cwchar>

#include "shared/CrashNames.h"
#include "shell/LastActionCode.h"
#include "shell/ShellConstants.h"

namespace ludorax {

namespace {

// Written at start and by BuildDumpPath; read by the reporter callback.
wchar_t g_machineId[kCrashMachineIdCapacity];
wchar_t g_dumpPath[kCrashTextCapacity];

}  // namespace

void PrepareCrashNames(const std::wstring& machineId) {
  CopyCut(g_machineId, kCrashMachineIdCapacity, machineId.c_str(), machineId.size());
}

int BuildDumpPathFor(const wchar_t* programPath, const SYSTEMTIME& time, wchar_t* out, size_t capacity) {
  wchar_t longestLine[kCrashTextCapacity];
  // A cut path would name another file, and a cut line another dump: no dump instead.
  const bool fits = FormatDumpPath(programPath, time, g_machineId, g_dumpPath, kCrashTextCapacity) &&
                    FormatCut(longestLine, kCrashTextCapacity, kMainReporterFormat, INT_MIN, g_dumpPath) && out &&
                    capacity > wcslen(g_dumpPath);
  if (!fits) {
    g_dumpPath[0] = L'\0';
    if (out && capacity) out[0] = L'\0';
    return 0;
  }
  CopyCut(out, capacity, g_dumpPath, wcslen(g_dumpPath));
  return 1;
}

int BuildDumpPath(wchar_t* out, size_t capacity) {
  SYSTEMTIME now{};
  ::GetLocalTime(&now);
  wchar_t program[MAX_PATH] = L"";
  ::GetModuleFileNameW(nullptr, program, MAX_PATH);
  return BuildDumpPathFor(program, now, out, capacity);
}

int BuildReporterCommand(wchar_t* program, size_t programCapacity, wchar_t* parameters,
                         size_t parametersCapacity) {
  return FormatReporterProgram(program, programCapacity) &&
                 FormatCut(parameters, parametersCapacity, kMainReporterFormat, GetLastActionCode(), g_dumpPath)
             ? 1
             : 0;
}

}  // namespace ludorax
