// The main program's entry after the runtime's start-up: one instance per logon session;
// a second start hands its command line to the running one and ends.
#pragma once

#include <windows.h>

#include <string>

namespace ludorax {

// Always 0.
int ProgramMain(HINSTANCE instance, const wchar_t* commandLine);

// The single-instance mutex's name, with the suffix that tests may set.
std::wstring InstanceMutexName();

}  // namespace ludorax
