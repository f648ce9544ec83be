// The program's life as CBoxApp::Run takes it: for each start source and each failure,
// which steps start in what order, which steps shut down in what order (what an early end
// started is stopped, and nothing else), and what Run returns. A recorder stands in for the
// services; the pending update is a real file checked by the real check.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shared/Md5.h"
#include "shared/TextHelpers.h"
#include "shell/BoxApp.h"
#include "shell/PendingUpdate.h"
#include "shell/StartupSteps.h"
#include "tests/shared/TempFolder.h"

namespace ludorax {
namespace {

using Steps = std::vector<std::string>;

enum class Package { kNone, kMatching, kTampered };

constexpr char kPackageBytes[] = "update installer";

// The update download as a previous run left it in the data folder: named by the MD5 of
// its bytes, or (tampered) with bytes changed after the name was given.
std::wstring WritePackage(const TempFolder& data, Package package) {
  if (package == Package::kNone) return std::wstring();
  const std::wstring path = data.Write(L"download.tmp", kPackageBytes);
  const std::wstring named = data.File((Md5HexOfFile(path) + L".exe").c_str());
  ::MoveFileW(path.c_str(), named.c_str());
  if (package == Package::kTampered) data.Write(named.substr(data.Path().size() + 1).c_str(), "changed bytes");
  return named;
}

class RecordingSteps : public StartupSteps {
 public:
  RecordingSteps(std::wstring pendingUpdate, std::wstring dataFolder, bool downloadsWork, DWORD windowError)
      : pendingUpdate_(std::move(pendingUpdate)),
        dataFolder_(std::move(dataFolder)),
        downloadsWork_(downloadsWork),
        windowError_(windowError) {}

  Steps startup;
  Steps shutdown;

  void PrepareCrashReporting() override { startup.push_back("PrepareCrashReporting"); }
  std::wstring PendingUpdate() override {
    startup.push_back("PendingUpdate");
    return pendingUpdate_;
  }
  bool IsVerifiedUpdate(const std::wstring& path) override {
    startup.push_back("IsVerifiedUpdate");
    return IsVerifiedUpdatePackage(path, dataFolder_);
  }
  void ClearPendingUpdate() override { startup.push_back("ClearPendingUpdate"); }
  void StartUpdateInstaller(const std::wstring& path) override {
    startup.push_back(path == pendingUpdate_ ? "StartUpdateInstaller(pending)" : "StartUpdateInstaller(other)");
  }
  void StoreLaunchChannel(const std::wstring& channel) override {
    startup.push_back("StoreLaunchChannel(" + WideToUtf8(channel) + ")");
  }
  void ReportInstallState() override { startup.push_back("ReportInstallState"); }
  bool StartDownloads() override {
    startup.push_back("StartDownloads");
    return downloadsWork_;
  }
  void LoadUserStore() override { startup.push_back("LoadUserStore"); }
  void StartStatistics(const std::wstring& fromSuffix) override {
    startup.push_back("StartStatistics(" + WideToUtf8(fromSuffix) + ")");
  }
  void StartPluginRepair() override { startup.push_back("StartPluginRepair"); }
  void StartFileDownload() override { startup.push_back("StartFileDownload"); }
  bool CreateMainWindow(HINSTANCE, DWORD* error) override {
    startup.push_back("CreateMainWindow");
    *error = windowError_;
    return windowError_ == ERROR_SUCCESS;
  }
  void SendToTray() override { startup.push_back("SendToTray"); }
  void ShowMain() override { startup.push_back("ShowMain"); }
  void IntegrateWithDesktop() override { startup.push_back("IntegrateWithDesktop"); }
  void RunMessageLoop() override { startup.push_back("RunMessageLoop"); }

  void FinishDesktopIntegration() override { shutdown.push_back("FinishDesktopIntegration"); }
  void CloseMainWindow() override { shutdown.push_back("CloseMainWindow"); }
  void ClosePopups() override { shutdown.push_back("ClosePopups"); }
  void StopPluginRepair() override { shutdown.push_back("StopPluginRepair"); }
  void StopFileDownload() override { shutdown.push_back("StopFileDownload"); }
  void StopStatistics() override { shutdown.push_back("StopStatistics"); }
  void DeleteConfiguration() override { shutdown.push_back("DeleteConfiguration"); }
  void DeleteSettings() override { shutdown.push_back("DeleteSettings"); }
  void DeleteUserStore() override { shutdown.push_back("DeleteUserStore"); }
  void ShutdownDownloads() override { shutdown.push_back("ShutdownDownloads"); }
  // A window that failed to be made is deleted before the services stop.
  void DeleteMainWindow() override { (shutdown.empty() ? startup : shutdown).push_back("DeleteMainWindow"); }

 private:
  std::wstring pendingUpdate_;
  std::wstring dataFolder_;
  bool downloadsWork_;
  DWORD windowError_;
};

struct StartCase {
  const char* name;
  const wchar_t* commandLine;
  Package package;
  bool downloadsWork;
  DWORD windowError;
  Steps startup;
  Steps shutdown;
  int result;
};

Steps Join(std::initializer_list<Steps> parts) {
  Steps all;
  for (const Steps& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

const Steps kUpToServices{"PrepareCrashReporting", "PendingUpdate", "StartDownloads", "LoadUserStore"};
// The workers that the first paint does not need and the registration with the desktop
// wait until the window is shown.
const Steps kAfterShown{"StartPluginRepair", "StartFileDownload", "IntegrateWithDesktop", "RunMessageLoop"};
const Steps kShown = Join({{"CreateMainWindow", "ShowMain"}, kAfterShown});
const Steps kFullShutdown{"FinishDesktopIntegration", "CloseMainWindow",  "ClosePopups",     "StopPluginRepair",
                          "StopFileDownload",         "StopStatistics",   "DeleteConfiguration", "DeleteSettings",
                          "DeleteUserStore",          "ShutdownDownloads", "DeleteMainWindow"};
const Steps kStoresOnly{"StopStatistics", "DeleteConfiguration", "DeleteSettings"};

TEST(StartupOrder, StepsAndResultForEachStartSourceAndFailure) {
  const StartCase cases[] = {
      {"normal start with a game", L"gid=12&sid=3", Package::kNone, true, ERROR_SUCCESS,
       Join({kUpToServices, {"StartStatistics(from=100)"}, kShown}), kFullShutdown, 0},
      // The installer asks for the install state only: nothing else starts.
      {"start source 1", L"from=1", Package::kNone, true, ERROR_SUCCESS,
       {"PrepareCrashReporting", "PendingUpdate", "ReportInstallState"}, kStoresOnly, -1},
      {"start source 3", L"--from=3", Package::kNone, true, ERROR_SUCCESS,
       Join({kUpToServices, {"StartStatistics(from=3)", "CreateMainWindow", "SendToTray"}, kAfterShown}),
       kFullShutdown, 0},
      // The checked package runs instead of the program, before the command line is read.
      {"pending update, matching package", L"gid=12", Package::kMatching, true, ERROR_SUCCESS,
       {"PrepareCrashReporting", "PendingUpdate", "IsVerifiedUpdate", "ClearPendingUpdate",
        "StartUpdateInstaller(pending)"},
       kStoresOnly, 0},
      // A package whose bytes changed is forgotten and the program starts as usual.
      {"pending update, tampered package", L"", Package::kTampered, true, ERROR_SUCCESS,
       Join({{"PrepareCrashReporting", "PendingUpdate", "IsVerifiedUpdate", "ClearPendingUpdate", "StartDownloads",
              "LoadUserStore", "StartStatistics(from=default)"},
             kShown}),
       kFullShutdown, 0},
      // Without a window the program still registers with the desktop before it ends.
      {"download facade fails", L"from=101", Package::kNone, false, ERROR_SUCCESS,
       {"PrepareCrashReporting", "PendingUpdate", "StartDownloads"},
       Join({{"FinishDesktopIntegration"}, kStoresOnly, {"ShutdownDownloads"}}), 0},
      // The window's error is the result, and the services started before it stop.
      {"main window fails", L"from=102", Package::kNone, true, ERROR_CLASS_DOES_NOT_EXIST,
       Join({kUpToServices, {"StartStatistics(from=102)", "CreateMainWindow", "DeleteMainWindow"}}),
       {"FinishDesktopIntegration", "StopStatistics", "DeleteConfiguration", "DeleteSettings", "DeleteUserStore",
        "ShutdownDownloads"},
       static_cast<int>(ERROR_CLASS_DOES_NOT_EXIST)},
  };
  for (const StartCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder data;
    RecordingSteps steps(WritePackage(data, c.package), data.Path(), c.downloadsWork, c.windowError);
    CBoxApp app;
    EXPECT_EQ(app.Run(::GetModuleHandleW(nullptr), c.commandLine, steps), c.result);
    EXPECT_EQ(steps.startup, c.startup);
    EXPECT_EQ(steps.shutdown, c.shutdown);
  }
}

TEST(StartupOrder, ALaunchChannelIsStoredBeforeAnythingElseStarts) {
  TempFolder data;
  RecordingSteps steps(std::wstring(), data.Path(), true, ERROR_SUCCESS);
  CBoxApp app;
  // "channel=77" inside the Base64 game record.
  EXPECT_EQ(app.Run(::GetModuleHandleW(nullptr), L"from=1&gameurl=Y2hhbm5lbD03Nw==", steps), -1);
  EXPECT_EQ(steps.startup,
            (Steps{"PrepareCrashReporting", "PendingUpdate", "StoreLaunchChannel(77)", "ReportInstallState"}));
}

}  // namespace
}  // namespace ludorax
