#include "shell/CrashCallbacks.h"

#include <cwchar>

#include "shared/CrashNames.h"
#include "shell/LastActionCode.h"
#include "shell/ShellConstants.h"

namespace ludorax {

namespace {

// Written at start and by BuildDumpPath; read by the reporter callback.
wchar_t g_machineId[kMachineIdCapacity];
wchar_t g_dumpPath[kCrashTextCapacity];

}  // namespace

void PrepareCrashNames(const std::wstring& machineId) {
  CopyCut(g_machineId, kMachineIdCapacity, machineId.c_str(), machineId.size());
}

int BuildDumpPath(wchar_t* out, size_t capacity) {
  SYSTEMTIME now{};
  ::GetLocalTime(&now);
  wchar_t program[MAX_PATH] = L"";
  ::GetModuleFileNameW(nullptr, program, MAX_PATH);
  FormatDumpPath(program, now, g_machineId, g_dumpPath, kCrashTextCapacity);
  if (out && capacity) CopyCut(out, capacity, g_dumpPath, wcslen(g_dumpPath));
  return 1;
}

int BuildReporterCommand(wchar_t* program, size_t programCapacity, wchar_t* parameters,
                         size_t parametersCapacity) {
  FormatReporterProgram(program, programCapacity);
  FormatCut(parameters, parametersCapacity, L"reason=%d&file=%ls", GetLastActionCode(), g_dumpPath);
  return 1;
}

}  // namespace ludorax
