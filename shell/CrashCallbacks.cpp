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

// The reporter's line with the longest action code.
bool MainReporterLineFits(const wchar_t* dumpPath) {
  wchar_t longestLine[kCrashTextCapacity];
  return FormatCut(longestLine, kCrashTextCapacity, kMainReporterFormat, INT_MIN, dumpPath);
}

}  // namespace

void PrepareCrashNames(const std::wstring& machineId) {
  CopyCut(g_machineId, kCrashMachineIdCapacity, machineId.c_str(), machineId.size());
}

int BuildDumpPathFor(const wchar_t* programPath, const SYSTEMTIME& time, wchar_t* out, size_t capacity) {
  return BuildCrashDumpPath(programPath, time, g_machineId, MainReporterLineFits, g_dumpPath, out, capacity);
}

int BuildDumpPath(wchar_t* out, size_t capacity) {
  return BuildCrashDumpPathNow(g_machineId, MainReporterLineFits, g_dumpPath, out, capacity);
}

int BuildReporterCommand(wchar_t* program, size_t programCapacity, wchar_t* parameters,
                         size_t parametersCapacity) {
  return FormatReporterProgram(program, programCapacity) &&
                 FormatCut(parameters, parametersCapacity, kMainReporterFormat, GetLastActionCode(), g_dumpPath)
             ? 1
             : 0;
}

}  // namespace ludorax
