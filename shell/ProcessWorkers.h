// The background workers of process-wide services (the plug-in repair engine, the
// file-download worker, the downloads facade's manager) read the configuration table and
// the settings store and save into them. Each service that starts one registers how it
// is stopped; the program's shutdown stops them first, while everything they use still
// exists. (A store asked for after its deletion would be made anew and never saved.)
#pragma once

#include <functional>

namespace ludorax {

// Registers how one worker is stopped; the workers registered last are stopped first.
void AddProcessWorkerStop(std::function<void()> stop);
// Stops every registered worker once, on the calling thread; a stop that registers
// another has it run too.
void StopProcessWorkers();

}  // namespace ludorax
