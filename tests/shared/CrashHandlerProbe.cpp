// Installs the crash handler as the programs do, with callbacks into the folder it is
// given and a line recorder beside itself as the reporter, then crashes:
//   crash_handler_probe.exe <mode> <folder>
// Modes: crash, debug (dumps with data segments), nodbghelp (dbghelp lacks a name),
// nodumpfile (the dump's folder does not exist), terminate, abort, and remote (it waits
// for a thread of another process's making to crash it). Before crashing it tries to
// replace the filter and writes what that call returned to <folder>\after-lock.txt.
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <exception>
#include <string>

#include "shared/CrashHandler.h"
#include "shared/CrashNames.h"

using namespace ludorax;

namespace {

wchar_t g_programInFolder[MAX_PATH];  // the dump names this "program"
wchar_t g_recorder[MAX_PATH];
wchar_t g_lastDump[kCrashTextCapacity];

int DumpPath(wchar_t* path, size_t capacity) {
  SYSTEMTIME now{};
  ::GetLocalTime(&now);
  if (!FormatDumpPath(g_programInFolder, now, L"PCID", g_lastDump, kCrashTextCapacity)) return 0;
  CopyCut(path, capacity, g_lastDump, wcslen(g_lastDump));
  return 1;
}

int ReporterCommand(wchar_t* program, size_t programCapacity, wchar_t* parameters, size_t parametersCapacity) {
  CopyCut(program, programCapacity, g_recorder, wcslen(g_recorder));
  return FormatCut(parameters, parametersCapacity, L"reason=%d&file=%ls", 7, g_lastDump) ? 1 : 0;
}

LONG WINAPI ReplacingFilter(EXCEPTION_POINTERS*) { return EXCEPTION_EXECUTE_HANDLER; }

FARPROC FindAllButOne(HMODULE module, const char* name) {
  return std::strcmp(name, "SymGetTypeInfo") == 0 ? nullptr : ::GetProcAddress(module, name);
}

void WriteText(const std::wstring& path, const char* text) {
  HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  DWORD written = 0;
  ::WriteFile(file, text, DWORD(std::strlen(text)), &written, nullptr);
  ::CloseHandle(file);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 3) return 2;
  const std::wstring mode = argv[1];
  const std::wstring folder = argv[2];
  wchar_t self[MAX_PATH] = L"";
  ::GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring beside = self;
  beside.resize(beside.rfind(L'\\') + 1);
  CopyCut(g_recorder, MAX_PATH, (beside + L"crash_line_recorder.exe").c_str(), beside.size() + 23);
  const std::wstring program = folder + (mode == L"nodumpfile" ? L"\\missing" : L"") + L"\\crash_handler_probe.exe";
  CopyCut(g_programInFolder, MAX_PATH, program.c_str(), program.size());

  SetCrashDumpPathCallback(DumpPath);
  SetCrashReporterCallback(ReporterCommand);
  SetCrashFilter(CrashExceptionFilter);
  SetCrashDumpType(CrashDumpTypeFor(mode == L"debug" ? L"debug" : L""));
  if (mode == L"nodbghelp") SetCrashDbgHelpLoader({SystemDbgHelpLoader().load, FindAllButOne});
  CCrashHandler handler;

  const bool replaced = ::SetUnhandledExceptionFilter(ReplacingFilter) != nullptr;
  WriteText(folder + L"\\after-lock.txt", replaced ? "replaced" : "null");

  if (mode == L"terminate") std::terminate();
  if (mode == L"abort") std::abort();
  if (mode == L"remote") ::Sleep(60000);
  *static_cast<volatile int*>(nullptr) = 1;
  return 0;
}
