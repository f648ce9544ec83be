#include "shell/StartupPrefetch.h"

#include <system_error>

#include "shared/ConfigXml.h"
#include "shared/DebugTrace.h"
#include "shared/SetupConf.h"
#include "shared/SetupConfConstants.h"
#include "shared/SystemHelpers.h"
#include "shell/SciterEngine.h"
#include "shell/ShellConstants.h"

namespace ludorax {

namespace {

// The configuration table, the settings store and the machine id, which the crash
// handler's set-up reads first (each is made once, under its own lock, by whoever asks
// first), and the page engine's library, which stays loaded for the life of the process
// (a missing engine is the window's to report). Nothing here writes: a second start,
// which only hands its line over, leaves no trace of it.
void ReadStartupFiles() noexcept {
  try {
    CConfigXml::GetInstance();
    CSetupConf::GetInstance()->GetValue(kSetupPcid);
    LoadSciterEngine((GetExeDir() + kEngineLibraryName).c_str());
  } catch (...) {
    TraceDebug(L"StartupPrefetch: reading failed; the start-up reads the files itself\n");
  }
}

}  // namespace

StartupPrefetch::StartupPrefetch() noexcept {
  try {
    thread_ = std::thread(ReadStartupFiles);
  } catch (const std::system_error&) {
    TraceDebug(L"StartupPrefetch: no thread; the start-up reads the files itself\n");
  }
}

StartupPrefetch::~StartupPrefetch() { Join(); }

void StartupPrefetch::Join() noexcept {
  if (thread_.joinable()) thread_.join();
}

}  // namespace ludorax
