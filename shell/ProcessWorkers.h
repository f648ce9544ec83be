// The background workers of process-wide services (the plug-in repair engine, the
// file-download worker) read the configuration table and the settings store and save into
// them. Each service that starts one gives how it is
// stopped; the program's shutdown stops them first, while everything they use still
// exists. (A store asked for after its deletion would be made anew and never saved.)
#pragma once

#include <functional>

namespace ludorax {

// The workers, in the order they are stopped.
enum class ProcessWorker { kPluginRepair, kFileDownload, kCount };

// Sets how that worker is stopped (replacing an earlier stop of the same worker).
void SetProcessWorkerStop(ProcessWorker worker, std::function<void()> stop);
// Stops that worker when it has a stop set, once, on the calling thread; the shutdown
// takes them in the order above.
void StopProcessWorker(ProcessWorker worker);

}  // namespace ludorax
