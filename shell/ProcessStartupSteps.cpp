#include "shell/ProcessStartupSteps.h"

#include <shellapi.h>

#include <utility>

#include "accounts/UserStore.h"
#include "shared/BoxStat.h"
#include "shared/ConfigIds.h"
#include "shared/ConfigXml.h"
#include "shared/CrashHandler.h"
#include "shared/DebugTrace.h"
#include "shared/MessageLoop.h"
#include "shared/SetupConf.h"
#include "shared/StartupGate.h"
#include "shared/SystemHelpers.h"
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

// The steps whose desktop integration waits for the loop's timer (one main window per process).
ProcessStartupSteps* g_integrationWaiting = nullptr;

}  // namespace

ProcessStartupSteps::ProcessStartupSteps() = default;
ProcessStartupSteps::~ProcessStartupSteps() {
  if (g_integrationWaiting == this) g_integrationWaiting = nullptr;
  OpenStartupGate();  // whatever way the start-up ended
}

void ProcessStartupSteps::PrepareCrashReporting() {
  const int dumpType = CrashDumpTypeFor(CConfigXml::GetInstance().GetString(kStringDebugSwitch));
  // The crash filter must not compute the machine id: it is read once here.
  PrepareCrashNames(CSetupConf::GetInstance()->GetValue(kSetupPcid));
  SetCrashDumpPathCallback(BuildDumpPath);
  SetCrashReporterCallback(BuildReporterCommand);
  SetCrashFilter(CrashExceptionFilter);
  SetCrashDumpType(dumpType);
  static CCrashHandler handler;  // installed once for the process, never removed
}

std::wstring ProcessStartupSteps::PendingUpdate() {
  std::wstring path = CSetupConf::GetInstance()->GetValue(kSetupUpdate);
  return FileExists(path) ? path : std::wstring();
}

bool ProcessStartupSteps::IsVerifiedUpdate(const std::wstring& path) {
  return IsVerifiedUpdatePackage(path, CSetupConf::GetInstance()->GetDataDir());
}

void ProcessStartupSteps::ClearPendingUpdate() {
  CSetupConf* settings = CSetupConf::GetInstance();
  settings->SetValue(kSetupUpdate, L"");
  settings->Save();
}

void ProcessStartupSteps::StartUpdateInstaller(const std::wstring& path) {
  ::ShellExecuteW(nullptr, nullptr, path.c_str(), L"", nullptr, SW_SHOW);
}

void ProcessStartupSteps::StoreLaunchChannel(const std::wstring& channel) {
  CSetupConf::GetInstance()->SetChannel(channel);
}

void ProcessStartupSteps::ReportInstallState() { ludorax::ReportInstallState(); }

bool ProcessStartupSteps::StartDownloads() {
  DownloadManager* downloads = DownloadManager::Instance();
  if (!downloads || !downloads->Init()) return false;
  SetPackageDownloads(ProgramPackageDownloads());  // the update check fetches its package through the facade
  return true;
}

void ProcessStartupSteps::LoadUserStore() { UserStore::Instance(); }

void ProcessStartupSteps::StartStatistics(const std::wstring& fromSuffix) {
  CBoxStat& stat = CBoxStat::GetInstance();
  stat.Start();
  stat.Post(kStatInit, fromSuffix);
}

void ProcessStartupSteps::StartPluginRepair() {
  if (ludorax::StartPluginRepair())
    SetProcessWorkerStop(ProcessWorker::kPluginRepair, [] { ludorax::StopPluginRepair(); });
}

void ProcessStartupSteps::StartFileDownload() {
  CFileDownload* files = CFileDownload::Instance();
  if (files && files->Start()) SetProcessWorkerStop(ProcessWorker::kFileDownload, [files] { files->Stop(); });
}

bool ProcessStartupSteps::CreateMainWindow(HINSTANCE instance, DWORD* error) {
  RegisterBoxWindowClass(instance, ::LoadIconW(instance, MAKEINTRESOURCEW(kMainIconId)));
  const CConfigXml& config = CConfigXml::GetInstance();
  const SIZE size = config.GetSize(kSizeMainWindow);
  mainWindow_ = std::make_unique<window>();
  if (mainWindow_->CreateCentered(size.cx, size.cy, config.GetString(kStringMainTitle).c_str()) == 1) return true;
  *error = ::GetLastError();
  return false;
}

void ProcessStartupSteps::SendToTray() {
  if (mainWindow_) mainWindow_->SendToTray();
}

void ProcessStartupSteps::ShowMain() {
  if (!mainWindow_) return;
  mainWindow_->ShowMain(true, false);
  // A loop takes posted messages (a login reply, the browsers' own tasks) before the paint:
  // the window is drawn on the screen before any of them.
  PaintPendingNow();
}

void ProcessStartupSteps::IntegrateWithDesktop() {
  // A timer's message is the last kind the loop takes, after the window's paint: the first
  // paint does not wait for the shortcuts and links.
  HWND main = mainWindow_ ? mainWindow_->Handle() : nullptr;
  if (main && ::SetTimer(main, kTimerDesktopIntegration, 0, OnIntegrationTimer)) {
    g_integrationWaiting = this;
    return;
  }
  RunDesktopIntegration();
}

void CALLBACK ProcessStartupSteps::OnIntegrationTimer(HWND window, UINT, UINT_PTR id, DWORD) {
  ::KillTimer(window, id);
  if (ProcessStartupSteps* steps = std::exchange(g_integrationWaiting, nullptr)) steps->RunDesktopIntegration();
}

void ProcessStartupSteps::RunDesktopIntegration() {
  // Its timer comes after the first paint; the shutdown runs it first of all.
  OpenStartupGate();
  if (integrationDone_) return;
  integrationDone_ = true;
  SetIeFeatureControls();
  CreateProgramShortcuts();
  WriteUninstallEntry();
  WriteAppPath();
  ConvertDesktopLinks();
  WriteConfigIniHomePath();
}

void ProcessStartupSteps::RunMessageLoop() {
  if (!mainWindow_) return;
  SetMessageLoopHook(PreTranslateHook);
  ludorax::RunMessageLoop(mainWindow_->Handle());
  SetMessageLoopHook(nullptr);
}

void ProcessStartupSteps::FinishDesktopIntegration() {
  if (g_integrationWaiting == this) {
    g_integrationWaiting = nullptr;
    if (mainWindow_ && ::IsWindow(mainWindow_->Handle())) ::KillTimer(mainWindow_->Handle(), kTimerDesktopIntegration);
  }
  RunDesktopIntegration();
}

void ProcessStartupSteps::CloseMainWindow() {
  if (mainWindow_ && ::IsWindow(mainWindow_->Handle())) ::DestroyWindow(mainWindow_->Handle());
}

void ProcessStartupSteps::ClosePopups() {
  PopupManager& popups = PopupManager::Instance();
  if (GetPagePopups() == &popups) SetPagePopups(nullptr);
  popups.DestroyAll();
}

void ProcessStartupSteps::StopPluginRepair() { StopProcessWorker(ProcessWorker::kPluginRepair); }

void ProcessStartupSteps::StopFileDownload() { StopProcessWorker(ProcessWorker::kFileDownload); }

void ProcessStartupSteps::StopStatistics() { CBoxStat::DeleteInstance(); }

void ProcessStartupSteps::DeleteConfiguration() { CConfigXml::DeleteInstance(); }

void ProcessStartupSteps::DeleteSettings() { CSetupConf::DeleteInstance(); }

void ProcessStartupSteps::DeleteUserStore() { UserStore::DeleteInstance(); }

void ProcessStartupSteps::ShutdownDownloads() {
  if (DownloadManager* downloads = DownloadManager::Instance()) downloads->Shutdown();
}

void ProcessStartupSteps::DeleteMainWindow() { mainWindow_.reset(); }

}  // namespace ludorax
