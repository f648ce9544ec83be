#include "shared/CrashHandler.h"

#include <csignal>
#include <cstdlib>
#include <exception>

#include "shared/CrashNames.h"

namespace ludorax {

namespace {

// Set on the UI thread at start, before the handler is installed; read by the filter.
CrashDumpPathCallback g_dumpPathCallback = nullptr;
CrashReporterCallback g_reporterCallback = nullptr;
LPTOP_LEVEL_EXCEPTION_FILTER g_filter = nullptr;
int g_dumpType = kCrashDumpNormal;
DbgHelpLoader g_loader = SystemDbgHelpLoader();

// The filter's own buffers: nothing is allocated after a crash.
wchar_t g_dumpPath[kCrashTextCapacity];
wchar_t g_reporterProgram[kCrashTextCapacity];
wchar_t g_reporterParameters[kCrashTextCapacity];
wchar_t g_reporterLine[2 * kCrashTextCapacity + 4];
// The first crashing thread reports; one that crashes meanwhile waits for the end.
volatile LONG g_reporting = 0;

bool IsBreakpoint(const EXCEPTION_POINTERS* exception) {
  return exception && exception->ExceptionRecord &&
         exception->ExceptionRecord->ExceptionCode == static_cast<DWORD>(EXCEPTION_BREAKPOINT);
}

// CreateProcessW with the line prepared in the filter's buffers: loading the shell and COM
// in a crashed process can hang.
void StartReporter() {
  g_reporterProgram[0] = L'\0';
  g_reporterParameters[0] = L'\0';
  if (g_reporterCallback(g_reporterProgram, kCrashTextCapacity, g_reporterParameters, kCrashTextCapacity) != 1 ||
      !g_reporterProgram[0])
    return;
  if (!FormatCut(g_reporterLine, sizeof(g_reporterLine) / sizeof(g_reporterLine[0]), L"\"%ls\" %ls",
                 g_reporterProgram, g_reporterParameters))
    return;
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  if (::CreateProcessW(g_reporterProgram, g_reporterLine, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                       &process)) {
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
  }
}

[[noreturn]] void RaiseTerminate() {
  ::RaiseException(kTerminateExceptionCode, EXCEPTION_NONCONTINUABLE, 0, nullptr);
  std::_Exit(3);  // not reached: nobody handles it
}

void OnAbortSignal(int) { RaiseTerminate(); }

}  // namespace

int CrashDumpTypeFor(std::wstring_view debugSwitch) {
  return debugSwitch == kDebugSwitchValue ? kCrashDumpWithDataSegs : kCrashDumpNormal;
}

void SetCrashDumpPathCallback(CrashDumpPathCallback callback) { g_dumpPathCallback = callback; }
void SetCrashReporterCallback(CrashReporterCallback callback) { g_reporterCallback = callback; }
void SetCrashFilter(LPTOP_LEVEL_EXCEPTION_FILTER filter) { g_filter = filter; }
void SetCrashDumpType(int dumpType) { g_dumpType = dumpType; }
void SetCrashDbgHelpLoader(const DbgHelpLoader& loader) { g_loader = loader; }

CCrashHandler::CCrashHandler() {
  BindDbgHelp(g_loader);
  ::SetUnhandledExceptionFilter(g_filter ? g_filter : DefaultCrashFilter);
  ::SetErrorMode(SEM_FAILCRITICALERRORS);
  // MinGW's runtime ends the process from these without an exception the filter sees.
  std::set_terminate(RaiseTerminate);
  std::signal(SIGABRT, OnAbortSignal);
  LockUnhandledExceptionFilter();  // a failure leaves the filter unlocked, nothing more
}

LONG WINAPI CrashExceptionFilter(EXCEPTION_POINTERS* exception) {
  if (::IsDebuggerPresent() || IsBreakpoint(exception)) return EXCEPTION_CONTINUE_SEARCH;
  if (::InterlockedExchange(&g_reporting, 1) != 0) {
    ::Sleep(INFINITE);  // another thread is reporting and will end the process
  }
  if (g_dumpPathCallback) {
    g_dumpPath[0] = L'\0';
    if (g_dumpPathCallback(g_dumpPath, kCrashTextCapacity) == 1 && g_dumpPath[0]) {
      HANDLE file = ::CreateFileW(g_dumpPath, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
      if (file != INVALID_HANDLE_VALUE) {
        WriteMiniDump(file, exception);
        ::CloseHandle(file);
      }
    }
    if (g_reporterCallback) StartReporter();
  }
  return EXCEPTION_EXECUTE_HANDLER;
}

LONG WINAPI DefaultCrashFilter(EXCEPTION_POINTERS* exception) {
  return ::IsDebuggerPresent() || IsBreakpoint(exception) ? EXCEPTION_CONTINUE_SEARCH : EXCEPTION_EXECUTE_HANDLER;
}

bool WriteMiniDump(HANDLE file, EXCEPTION_POINTERS* exception) {
  const MiniDumpWriteDumpFunction write = BoundMiniDumpWriteDump();
  if (!write) return false;
  EXCEPTION_RECORD record{};
  CONTEXT context{};
  EXCEPTION_POINTERS here{&record, &context};
  if (!exception) {
    // A dump asked for outside an exception: this place, as a breakpoint would show it.
    ::RtlCaptureContext(&context);
    record.ExceptionCode = static_cast<DWORD>(EXCEPTION_BREAKPOINT);
#if defined(__x86_64__)
    record.ExceptionAddress = reinterpret_cast<void*>(context.Rip);
#else
    record.ExceptionAddress = reinterpret_cast<void*>(context.Eip);
#endif
    exception = &here;
  }
  MINIDUMP_EXCEPTION_INFORMATION information{::GetCurrentThreadId(), exception, TRUE};
  return write(::GetCurrentProcess(), ::GetCurrentProcessId(), file, static_cast<MINIDUMP_TYPE>(g_dumpType),
               &information, nullptr, nullptr) != FALSE;
}

bool LockUnhandledExceptionFilter() {
#if defined(__x86_64__)
  static constexpr BYTE kReturnNull[] = {0x33, 0xC0, 0xC3};  // xor eax, eax; ret
#else
  static constexpr BYTE kReturnNull[] = {0x33, 0xC0, 0xC2, 0x04, 0x00};  // xor eax, eax; ret 4
  static_assert(sizeof(kReturnNull) == 5);
#endif
  HMODULE kernel = ::GetModuleHandleW(L"kernel32.dll");
  FARPROC target = kernel ? ::GetProcAddress(kernel, "SetUnhandledExceptionFilter") : nullptr;
  if (!target) return false;
  SIZE_T written = 0;
  return ::WriteProcessMemory(::GetCurrentProcess(), reinterpret_cast<void*>(target), kReturnNull,
                              sizeof(kReturnNull), &written) &&
         written == sizeof(kReturnNull);
}

}  // namespace ludorax
