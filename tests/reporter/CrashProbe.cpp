// Crashes on purpose. Its filter does what the programs' crash handler does: writes a
// minidump beside the program and starts Nimbrelle.exe with "reason=3003&file=<dump>".
#include <windows.h>
#include <dbghelp.h>

#include <string>

namespace {

std::wstring g_dumpPath;
std::wstring g_reporterLine;  // prepared before the crash

LONG WINAPI WriteDumpAndReport(EXCEPTION_POINTERS* exception) {
  HANDLE file = ::CreateFileW(g_dumpPath.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file != INVALID_HANDLE_VALUE) {
    MINIDUMP_EXCEPTION_INFORMATION information{::GetCurrentThreadId(), exception, TRUE};
    ::MiniDumpWriteDump(::GetCurrentProcess(), ::GetCurrentProcessId(), file, MiniDumpNormal, &information, nullptr,
                        nullptr);
    ::CloseHandle(file);
  }
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  if (::CreateProcessW(nullptr, g_reporterLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                       &process)) {
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
  }
  return EXCEPTION_EXECUTE_HANDLER;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  wchar_t path[MAX_PATH] = L"";
  ::GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder = path;
  folder.resize(folder.rfind(L'\\'));
  g_dumpPath = folder + L"\\probe-crash.dmp";
  g_reporterLine = L"\"" + folder + L"\\Nimbrelle.exe\" reason=3003&file=" + g_dumpPath;
  ::SetUnhandledExceptionFilter(WriteDumpAndReport);
  *static_cast<volatile int*>(nullptr) = 1;
  return 0;
}
