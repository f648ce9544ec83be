// The crash reporter's entry point: no window, one job, and 0 for whoever started it.
#include <windows.h>

#include "reporter/CrashReportFlow.h"
#include "shared/DebugTrace.h"
#include "shared/Holders.h"

int WINAPI wWinMain(HINSTANCE /*instance*/, HINSTANCE /*previous*/, PWSTR commandLine, int /*show*/) {
  ludorax::ComInit com;  // ShellExecuteW may hand the URL to a COM server
  try {
    ludorax::RunReporter(commandLine ? commandLine : L"", ludorax::ReporterEnvironment::ForThisProgram());
  } catch (...) {
    ludorax::TraceDebug(L"reporter: the report ended early\n");
  }
  return 0;
}
