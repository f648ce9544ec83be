// The crash reporter's one job. Started by the uninstaller, it opens the uninstall survey
// page and sends the uninstall statistic. Started after a crash, it sends the crash
// statistic, uploads the dump with the reason, and runs the crash-loop guard: after a
// main-program crash it restarts the main program, or on the third crash within a minute
// opens the crash page instead.
#pragma once

#include <string_view>

#include "reporter/ReporterEnvironment.h"

namespace ludorax {

// Runs the job for the text after the program name; returns 0 (nobody reads the result).
int RunReporter(std::wstring_view commandLine, const ReporterEnvironment& environment);

}  // namespace ludorax
