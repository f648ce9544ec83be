// The services that the program's start-up and shutdown take in turn, one member per step.
// CBoxApp::Run decides the order and what an early end stops; the members only act, so the
// order lives in one place and a test can put a recorder in their place.
// ProcessStartupSteps (ProcessStartupSteps.h) is the program's own. UI thread.
#pragma once

#include <windows.h>

#include <string>

namespace ludorax {

class StartupSteps {
 public:
  virtual ~StartupSteps() = default;

  // ---- Start-up ----
  // The crash handler with its dump-path and reporter callbacks, dump type by
  // configuration string 101.
  virtual void PrepareCrashReporting() = 0;
  // Setting 11 when it names an existing file that is not a folder, else empty.
  virtual std::wstring PendingUpdate() = 0;
  // True only for the checked download: <data folder>\<md5>.exe with those bytes.
  virtual bool IsVerifiedUpdate(const std::wstring& path) = 0;
  // Empties setting 11 and saves the settings.
  virtual void ClearPendingUpdate() = 0;
  virtual void StartUpdateInstaller(const std::wstring& path) = 0;
  // The launch channel that "getchannel" reads; the `channel` setting is left alone.
  virtual void StoreLaunchChannel(const std::wstring& channel) = 0;
  virtual void ReportInstallState() = 0;
  // Creates and initialises the download facade; false when it cannot work.
  virtual bool StartDownloads() = 0;
  virtual void LoadUserStore() = 0;
  // Starts the statistics worker and posts the start event ("init") with this text.
  virtual void StartStatistics(const std::wstring& fromSuffix) = 0;
  // The two workers that the first paint does not need; they start once the window is
  // shown or sent to the notification area.
  virtual void StartPluginRepair() = 0;
  virtual void StartFileDownload() = 0;
  // The main window, centred with the configured size and title; on failure false and the
  // system error in *error.
  virtual bool CreateMainWindow(HINSTANCE instance, DWORD* error) = 0;
  // Start with Windows: the window waits in the notification area.
  virtual void SendToTray() = 0;
  virtual void ShowMain() = 0;
  // Browser features, shortcuts, uninstall entry, application path, desktop links and the
  // home path, in that order. Nothing on screen needs them: they may wait until the loop has
  // painted the main window.
  virtual void IntegrateWithDesktop() = 0;
  // Until WM_QUIT or until the main window is gone.
  virtual void RunMessageLoop() = 0;

  // ---- Shutdown ----
  // The desktop integration, when it has not run yet (the loop ended first, or the start
  // ended before a window was shown): every start registers the program.
  virtual void FinishDesktopIntegration() = 0;
  // A main window still open (the loop ended by a quit from elsewhere) is destroyed while
  // the services it uses still exist.
  virtual void CloseMainWindow() = 0;
  // Pop-ups that outlive the main window (the toast, the desktop's advertisement).
  virtual void ClosePopups() = 0;
  virtual void StopPluginRepair() = 0;
  virtual void StopFileDownload() = 0;
  // Joins the statistics worker and deletes the reporter.
  virtual void StopStatistics() = 0;
  virtual void DeleteConfiguration() = 0;
  // Each store saves as it goes.
  virtual void DeleteSettings() = 0;
  virtual void DeleteUserStore() = 0;
  virtual void ShutdownDownloads() = 0;
  virtual void DeleteMainWindow() = 0;
};

}  // namespace ludorax
