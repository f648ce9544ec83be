// The program's own start-up and shutdown steps over the process-wide services. Owns the
// main window object from its creation to DeleteMainWindow. UI thread.
#pragma once

#include <memory>

#include "shell/StartupSteps.h"

namespace ludorax {

class window;

class ProcessStartupSteps : public StartupSteps {
 public:
  ProcessStartupSteps();
  ~ProcessStartupSteps() override;
  ProcessStartupSteps(const ProcessStartupSteps&) = delete;
  ProcessStartupSteps& operator=(const ProcessStartupSteps&) = delete;

  void PrepareCrashReporting() override;
  std::wstring PendingUpdate() override;
  bool IsVerifiedUpdate(const std::wstring& path) override;
  void ClearPendingUpdate() override;
  void StartUpdateInstaller(const std::wstring& path) override;
  void StoreLaunchChannel(const std::wstring& channel) override;
  void ReportInstallState() override;
  bool StartDownloads() override;
  void LoadUserStore() override;
  void StartStatistics(const std::wstring& fromSuffix) override;
  void StartPluginRepair() override;
  void StartFileDownload() override;
  bool CreateMainWindow(HINSTANCE instance, DWORD* error) override;
  void SendToTray() override;
  void ShowMain() override;
  void IntegrateWithDesktop() override;
  void RunMessageLoop() override;

  void FinishDesktopIntegration() override;
  void CloseMainWindow() override;
  void ClosePopups() override;
  void StopPluginRepair() override;
  void StopFileDownload() override;
  void StopStatistics() override;
  void DeleteConfiguration() override;
  void DeleteSettings() override;
  void DeleteUserStore() override;
  void ShutdownDownloads() override;
  void DeleteMainWindow() override;

 private:
  static void CALLBACK OnIntegrationTimer(HWND window, UINT message, UINT_PTR id, DWORD time);
  void RunDesktopIntegration();

  std::unique_ptr<window> mainWindow_;
  bool integrationDone_ = false;
};

}  // namespace ludorax
