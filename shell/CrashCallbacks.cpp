#include "shell/CrashCallbacks.h"

#include <cwchar>

#include "shell/LastActionCode.h"
#include "shell/ShellConstants.h"

namespace ludorax {

namespace {

// Written at start and by BuildDumpPath; read by the reporter callback.
wchar_t g_machineId[kMachineIdCapacity];
wchar_t g_dumpPath[kCrashTextCapacity];

// _snwprintf leaves a cut text without its zero; every caller gets one.
template <typename... Args>
void FormatCut(wchar_t* out, size_t capacity, const wchar_t* format, Args... args) {
  if (!out || capacity == 0) return;
  _snwprintf(out, capacity, format, args...);
  out[capacity - 1] = L'\0';
}

void CopyCut(wchar_t* out, size_t capacity, const wchar_t* text, size_t length) {
  if (length >= capacity) length = capacity - 1;
  wmemcpy(out, text, length);
  out[length] = L'\0';
}

}  // namespace

void PrepareCrashNames(const std::wstring& machineId) {
  CopyCut(g_machineId, kMachineIdCapacity, machineId.c_str(), machineId.size());
}

void FormatDumpPath(const wchar_t* programPath, const SYSTEMTIME& time, const wchar_t* machineId, wchar_t* out,
                    size_t capacity) {
  wchar_t folder[MAX_PATH] = L"";
  wchar_t fileName[MAX_PATH] = L"";
  wchar_t extension[MAX_PATH] = L"";
  const wchar_t* slash = wcsrchr(programPath, L'\\');
  const wchar_t* name = slash ? slash + 1 : programPath;
  if (slash) CopyCut(folder, MAX_PATH, programPath, static_cast<size_t>(slash - programPath));
  const wchar_t* dot = wcsrchr(name, L'.');
  CopyCut(fileName, MAX_PATH, name, dot ? static_cast<size_t>(dot - name) : wcslen(name));
  if (dot) CopyCut(extension, MAX_PATH, dot, wcslen(dot));
  FormatCut(out, capacity, L"%ls\\%04d%02d%02d%02d%02d%02d%03d_%ls_%ls_%ls%ls.dmp", folder, time.wYear, time.wMonth,
            time.wDay, time.wHour, time.wMinute, time.wSecond, time.wMilliseconds, kDumpProductCode, machineId,
            fileName, extension);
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
  wchar_t path[MAX_PATH] = L"";
  ::GetModuleFileNameW(nullptr, path, MAX_PATH);
  if (wchar_t* slash = wcsrchr(path, L'\\')) *slash = L'\0';
  FormatCut(program, programCapacity, L"%ls%ls", path, kReporterProgramName);
  FormatCut(parameters, parametersCapacity, L"reason=%d&file=%ls", GetLastActionCode(), g_dumpPath);
  return 1;
}

}  // namespace ludorax
