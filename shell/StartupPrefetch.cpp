#include "shell/StartupPrefetch.h"

#include <wininet.h>

#include <system_error>

#include "shared/ConfigXml.h"
#include "shared/DebugTrace.h"
#include "shared/DeploymentSettings.h"
#include "shared/SetupConf.h"
#include "shared/SetupConfConstants.h"
#include "shared/SystemHelpers.h"
#include "shell/SciterEngine.h"
#include "shell/ShellConstants.h"

namespace ludorax {

namespace {

// The configuration table, the settings store and the machine id, which the crash
// handler's set-up reads first (each is made once, under its own lock, by whoever asks
// first); the page engine's library, which stays loaded for the life of the process (a
// missing engine is the window's to report); the portal's cookies. Nothing here writes
// but the browser feature values that making the table writes, the same at every start: a
// second start, which only hands its line over, changes nothing.
void ReadStartupFiles() noexcept {
  try {
    CConfigXml::GetInstance();
    CSetupConf::GetInstance()->GetValue(kSetupPcid);
    LoadSciterEngine((GetExeDir() + kEngineLibraryName).c_str());
    // Only read: the window's creation clears the session cookie, which costs the Internet
    // library's loading and its cookie store's first reading when nothing did them before.
    const std::wstring cookieUrl = GetDeploymentSetting(kPortalCookieUrl);
    DWORD size = 0;
    if (!cookieUrl.empty()) ::InternetGetCookieW(cookieUrl.c_str(), nullptr, nullptr, &size);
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
