#include "shell/BoxApp.h"

#include <time.h>

#include <vector>

#include "shared/Base64.h"
#include "shared/ConfigIds.h"
#include "shared/ConfigXml.h"
#include "shared/DebugTrace.h"
#include "shared/StartupGate.h"
#include "shared/TextHelpers.h"
#include "shell/ProcessStartupSteps.h"
#include "shell/ShellConstants.h"

namespace ludorax {

namespace {

// The text after the first "=" of each "&"-separated item of a decoded record, by name.
void ReadUserInfo(const std::wstring& value, LaunchParams& params) {
  const std::string decoded = Base64DecodeString(WideToAnsi(value));
  std::vector<std::string> items;
  SplitString(decoded, "&", items);
  for (const std::string& item : items) {
    std::vector<std::string> parts;
    SplitString(item, "=", parts);
    if (parts.size() < 2 || parts[1].empty()) continue;
    const std::wstring text = AnsiToWide(parts[1]);
    if (parts[0] == "uid")
      params.uid = text;
    else if (parts[0] == "sid")
      params.userSid = text;
    else if (parts[0] == "t3")
      params.t3 = text;
  }
}

void ReadGameUrl(const std::wstring& value, LaunchParams& params) {
  const std::wstring record = AnsiToWide(Base64DecodeString(WideToAnsi(value)));
  const size_t aid = record.find(L"aid=");
  const size_t firstAmpersand = record.find(L'&');
  if (aid != std::wstring::npos && firstAmpersand != std::wstring::npos && firstAmpersand >= aid)
    params.aid = record.substr(aid + 4, firstAmpersand - (aid + 4));
  if (const size_t url = record.find(L"&url="); url != std::wstring::npos) params.url = record.substr(url + 5);
  if (const size_t channel = record.find(L"channel="); channel != std::wstring::npos)
    params.channel = record.substr(channel + 8);
}

int64_t Now() { return ::_time64(nullptr); }

}  // namespace

CBoxApp::CBoxApp() = default;
CBoxApp::~CBoxApp() = default;

CBoxApp* CBoxApp::Instance() {
  static CBoxApp* app = new CBoxApp();  // lives to the end of the process, on purpose
  return app;
}

bool CBoxApp::ParseCommandLine(const std::wstring& text) {
  std::vector<std::wstring> pieces;
  SplitWString(text, L"&", pieces);
  for (const std::wstring& piece : pieces) {
    const size_t equals = piece.find(L'=');
    if (equals == std::wstring::npos || equals == 0 || equals + 1 == piece.size()) continue;
    const std::wstring key = piece.substr(0, equals);
    const std::wstring value = piece.substr(equals + 1);
    if (key == L"userinfo") {
      ReadUserInfo(value, params_);
    } else if (key == L"gameurl") {
      ReadGameUrl(value, params_);
    } else if (key == L"gid") {
      params_.gid = _wtoi(value.c_str());
    } else if (key == L"sid") {
      params_.sid = _wtoi(value.c_str());
    } else if (key == L"from" || key == L"--from") {
      params_.from = _wtoi(value.c_str());
      fromText_ = std::to_wstring(params_.from);
    }
  }
  return true;
}

std::wstring CBoxApp::GetFromSuffix() const {
  // The channel comes from outside: encoded, it cannot add parameters of its own.
  if (!params_.channel.empty()) return kFromChannelPrefix + Utf8ToWide(UrlEncodeComponent(WideToUtf8(params_.channel)));
  if (!params_.url.empty()) return kFromUrlSuffix;
  if (!fromText_.empty()) return kFromNumberPrefix + fromText_;
  return params_.gid <= 0 ? kFromDefault : kFromGame;
}

std::wstring StartUrlFor(const LaunchParams& params, const CConfigXml& config) {
  if (params.gid <= 0) return params.url;
  const auto url = params.sid <= 0 ? config.FormatUrl(kUrlGameStart, {params.gid})
                                   : config.FormatUrl(kUrlGameStartWithServer, {params.gid, params.sid});
  return url.value_or(std::wstring());
}

std::wstring CBoxApp::GetStartUrl() const { return StartUrlFor(params_, CConfigXml::GetInstance()); }

void CBoxApp::ClearStartUrl() {
  params_.gid = 0;
  params_.sid = 0;
  params_.url.clear();
}

void CBoxApp::SetPendingLink(const std::pair<std::wstring, std::wstring>* link) {
  pendingLink_ = link ? *link : std::pair<std::wstring, std::wstring>();
}

// ---- The program's life ----

namespace {

// What a start got as far as; the shutdown stops exactly that.
struct StartedServices {
  bool integration = false;  // the start registers the program with the desktop
  bool downloads = false;    // the facade's initialisation ran, whether or not it worked
  bool services = false;     // user store and statistics
  bool workers = false;      // plug-in repair and file download
  bool window = false;       // the main window object exists
};

// The desktop integration, when the start ended before it ran, comes first, while the
// configuration it reads exists. Then the workers: the plug-in repair engine and the
// file-download worker read the configuration table and the settings store and save into
// them; the statistics worker reads them too, so it is joined before they go. The user
// store saves here, while the libraries it seals its secrets with still work: saving it
// from the statics' destruction would be too late. The download facade comes after the
// stores: its manager saves its tasks into the value cache, which none of them need. The
// main window object goes last. The configuration table and the settings store exist from
// the first step on (the crash handler reads them), and statistics from the install-state
// report on.
void ShutDown(StartupSteps& steps, const StartedServices& started) {
  if (started.integration) steps.FinishDesktopIntegration();
  if (started.window) {
    steps.CloseMainWindow();
    steps.ClosePopups();
  }
  if (started.workers) {
    steps.StopPluginRepair();
    steps.StopFileDownload();
  }
  steps.StopStatistics();
  steps.DeleteConfiguration();
  steps.DeleteSettings();
  if (started.services) steps.DeleteUserStore();
  if (started.downloads) steps.ShutdownDownloads();
  if (started.window) steps.DeleteMainWindow();
}

}  // namespace

int CBoxApp::Run(HINSTANCE instance, const wchar_t* commandLine) {
  // The workers started before the main window has painted hold their first requests until
  // then: the steps open the gate with the desktop integration, which comes after it.
  CloseStartupGate();
  ProcessStartupSteps steps;
  return Run(instance, commandLine, steps);
}

int CBoxApp::Run(HINSTANCE instance, const wchar_t* commandLine, StartupSteps& steps) {
  StartedServices started;
  // Every exit path below stops what was started by then.
  struct ShutdownOnExit {
    StartupSteps& steps;
    const StartedServices& started;
    ~ShutdownOnExit() { ShutDown(steps, started); }
  } shutdown{steps, started};

  module_ = ::GetModuleHandleW(nullptr);
  startTime_ = Now();
  steps.PrepareCrashReporting();
  if (RunPendingUpdate(steps)) return 0;
  ParseCommandLine(commandLine ? commandLine : L"");
  if (!params_.channel.empty()) steps.StoreLaunchChannel(params_.channel);
  if (params_.from == kFromInstallState) {
    steps.ReportInstallState();
    return -1;
  }
  started.integration = true;
  started.downloads = true;
  if (!steps.StartDownloads()) return 0;
  started.services = true;
  steps.LoadUserStore();
  steps.StartStatistics(GetFromSuffix());
  started.window = true;
  DWORD error = ERROR_SUCCESS;
  if (!steps.CreateMainWindow(instance, &error)) {
    steps.DeleteMainWindow();
    started.window = false;
    return static_cast<int>(error);
  }
  if (params_.from == kFromAutostart)
    steps.SendToTray();
  else
    steps.ShowMain();
  // The first paint needs neither the plug-in repair and file-download workers (their
  // threads' creation cost a few milliseconds of it, and what the window asks of them
  // before they run waits for them) nor the registration with the desktop: they come after.
  started.workers = true;
  steps.StartPluginRepair();
  steps.StartFileDownload();
  steps.IntegrateWithDesktop();
  steps.RunMessageLoop();
  return 0;
}

bool CBoxApp::RunPendingUpdate(StartupSteps& steps) {
  const std::wstring path = steps.PendingUpdate();
  if (path.empty()) return false;
  const bool verified = steps.IsVerifiedUpdate(path);
  // Cleared either way: a package that fails its check must not be tried at every start.
  steps.ClearPendingUpdate();
  if (!verified) {
    TraceDebug(L"CBoxApp: the pending update is not the checked download; it is not run\n");
    return false;
  }
  steps.StartUpdateInstaller(path);
  return true;
}

void ShutdownProcessServices() {
  ProcessStartupSteps steps;
  StartedServices everything;
  everything.downloads = true;
  everything.services = true;
  everything.workers = true;
  ShutDown(steps, everything);  // the host's own window is not ours to close
}

}  // namespace ludorax
