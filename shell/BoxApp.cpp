#include "shell/BoxApp.h"

#include <shellapi.h>

#include <time.h>

#include <vector>

#include "accounts/UserStore.h"
#include "shared/Base64.h"
#include "shared/BoxStat.h"
#include "shared/ConfigIds.h"
#include "shared/ConfigXml.h"
#include "shared/CrashHandler.h"
#include "shared/DebugTrace.h"
#include "shared/MessageLoop.h"
#include "shared/SetupConf.h"
#include "shared/SystemHelpers.h"
#include "shared/TextHelpers.h"
#include "shell/BoxWindowClass.h"
#include "shell/CrashCallbacks.h"
#include "shell/DesktopIntegration.h"
#include "shell/DownloadManager.h"
#include "shell/FileDownload.h"
#include "shell/MainWindow.h"
#include "shell/PagePopups.h"
#include "shell/PendingUpdate.h"
#include "shell/PluginRepairService.h"
#include "shell/PopupManager.h"
#include "shell/PreTranslateHook.h"
#include "shell/ProcessWorkers.h"
#include "shell/ShellConstants.h"
#include "shell/UpdatePackageDownloads.h"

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

int CBoxApp::Run(HINSTANCE instance, const wchar_t* commandLine) {
  struct ShutdownOnExit {
    CBoxApp* app;
    ~ShutdownOnExit() { app->Shutdown(); }
  } shutdown{this};

  module_ = ::GetModuleHandleW(nullptr);
  startTime_ = Now();
  PrepareCrashReporting();
  if (RunPendingUpdate()) return 0;
  TakeCommandLine(commandLine);
  if (params_.from == kFromInstallState) {
    ReportInstallState();
    return -1;
  }
  IntegrateWithDesktop();
  if (!StartDownloads()) return 0;
  StartServices();
  if (!CreateMainWindow(instance)) {
    const DWORD error = ::GetLastError();
    mainWindow_.reset();
    return static_cast<int>(error);
  }
  ShowAtStart();
  RunMainLoop();
  return 0;
}

void CBoxApp::PrepareCrashReporting() {
  dumpType_ = CrashDumpTypeFor(CConfigXml::GetInstance().GetString(kStringDebugSwitch));
  // The crash filter must not compute the machine id: it is read once here.
  PrepareCrashNames(CSetupConf::GetInstance()->GetValue(kSetupPcid));
  SetCrashDumpPathCallback(BuildDumpPath);
  SetCrashReporterCallback(BuildReporterCommand);
  SetCrashFilter(CrashExceptionFilter);
  SetCrashDumpType(dumpType_);
  static CCrashHandler handler;  // installed once for the process, never removed
}

bool CBoxApp::RunPendingUpdate() {
  CSetupConf* settings = CSetupConf::GetInstance();
  const std::wstring path = settings->GetValue(kSetupUpdate);
  if (path.empty() || !FileExists(path)) return false;
  const bool verified = IsVerifiedUpdatePackage(path, settings->GetDataDir());
  settings->SetValue(kSetupUpdate, L"");
  settings->Save();
  if (!verified) {
    TraceDebug(L"CBoxApp: the pending update is not the checked download; it is not run\n");
    return false;
  }
  ::ShellExecuteW(nullptr, nullptr, path.c_str(), L"", nullptr, SW_SHOW);
  return true;
}

void CBoxApp::TakeCommandLine(const wchar_t* commandLine) {
  ParseCommandLine(commandLine ? commandLine : L"");
  if (!params_.channel.empty()) CSetupConf::GetInstance()->SetChannel(params_.channel);
}

void CBoxApp::ReportInstallState() { ludorax::ReportInstallState(); }

void CBoxApp::IntegrateWithDesktop() {
  SetIeFeatureControls();
  CreateProgramShortcuts();
  WriteUninstallEntry();
  WriteAppPath();
  ConvertDesktopLinks();
  WriteConfigIniHomePath();
}

bool CBoxApp::StartDownloads() {
  DownloadManager* downloads = DownloadManager::Instance();
  return downloads && downloads->Init();
}

void CBoxApp::StartServices() {
  UserStore::Instance();
  CBoxStat& stat = CBoxStat::GetInstance();
  stat.Start();
  stat.Post(kStatInit, GetFromSuffix());
  if (StartPluginRepair()) SetProcessWorkerStop(ProcessWorker::kPluginRepair, [] { StopPluginRepair(); });
  CFileDownload* files = CFileDownload::Instance();
  if (files && files->Start()) SetProcessWorkerStop(ProcessWorker::kFileDownload, [files] { files->Stop(); });
  SetPackageDownloads(ProgramPackageDownloads());
}

bool CBoxApp::CreateMainWindow(HINSTANCE instance) {
  RegisterBoxWindowClass(instance, ::LoadIconW(instance, MAKEINTRESOURCEW(kMainIconId)));
  const CConfigXml& config = CConfigXml::GetInstance();
  const SIZE size = config.GetSize(kSizeMainWindow);
  mainWindow_ = std::make_unique<window>();
  return mainWindow_->CreateCentered(size.cx, size.cy, config.GetString(kStringMainTitle).c_str()) == 1;
}

void CBoxApp::ShowAtStart() {
  if (params_.from == kFromAutostart)
    mainWindow_->SendToTray();
  else
    mainWindow_->ShowMain(true, false);
}

void CBoxApp::RunMainLoop() {
  SetMessageLoopHook(PreTranslateHook);
  RunMessageLoop(mainWindow_->Handle());
  SetMessageLoopHook(nullptr);
}

void ShutdownProcessServices() {
  // Workers first: the plug-in repair engine and the file-download worker read the
  // configuration table and the settings store and save into them. The statistics worker
  // reads them too, so it is joined before they go. The user store saves here, while the
  // libraries it seals its secrets with still work: saving it from the statics' destruction
  // would be too late. The download facade goes last: its manager saves its tasks into the
  // value cache, which none of the stores need.
  // Pop-ups that outlive the main window (the toast, the desktop's advertisement) go
  // first, while what their pages use is still there.
  PopupManager& popups = PopupManager::Instance();
  if (GetPagePopups() == &popups) SetPagePopups(nullptr);
  popups.DestroyAll();
  StopProcessWorkers();
  CBoxStat::DeleteInstance();
  CConfigXml::DeleteInstance();
  CSetupConf::DeleteInstance();
  UserStore::DeleteInstance();
  if (DownloadManager* downloads = DownloadManager::Instance()) downloads->Shutdown();
}

void CBoxApp::Shutdown() {
  // A window still open here (the loop ended by a quit from elsewhere) stops what it runs
  // while the services it uses still exist; its object goes last.
  if (mainWindow_ && ::IsWindow(mainWindow_->Handle())) ::DestroyWindow(mainWindow_->Handle());
  ShutdownProcessServices();
  mainWindow_.reset();
}

}  // namespace ludorax
