#include "shell/ProgramMain.h"

#include "shared/Holders.h"
#include "shared/WindowHelpers.h"
#include "shell/BoxApp.h"
#include "shell/HandOver.h"
#include "shell/ShellConstants.h"
#include "shell/StartupPrefetch.h"

namespace ludorax {

std::wstring InstanceMutexName() {
  std::wstring name = kInstanceMutexName;
  wchar_t suffix[64] = L"";
  const DWORD length = ::GetEnvironmentVariableW(kInstanceSuffixVariable, suffix, ARRAYSIZE(suffix));
  if (length > 0 && length < ARRAYSIZE(suffix)) name += suffix;
  return name;
}

int ProgramMain(HINSTANCE instance, const wchar_t* commandLine) {
  StartupPrefetch prefetch;
  OleInit ole;
  const wchar_t* line = commandLine ? commandLine : L"";
  UniqueHandle mutex(::CreateMutexW(nullptr, TRUE, InstanceMutexName().c_str()));
  const DWORD error = ::GetLastError();
  prefetch.Join();
  if (mutex && error != ERROR_ALREADY_EXISTS) {
    CBoxApp::Instance()->Run(instance, line);
    ::ReleaseMutex(mutex.Get());
    return 0;
  }
  // Another instance runs (or the mutex cannot be made): it gets the line.
  mutex.Reset();
  if (HWND running = FindMainWindow()) HandOverCommandLine(running, line);
  return 0;
}

}  // namespace ludorax
