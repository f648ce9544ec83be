#include "reporter/CrashReportFlow.h"

#include <cstdint>

#include "reporter/CrashCounterFile.h"
#include "reporter/CrashLoopGuard.h"
#include "reporter/DumpFileCheck.h"
#include "reporter/HttpUploadFiles.h"
#include "reporter/ReporterCommandLine.h"
#include "reporter/ReporterConstants.h"
#include "shared/BoxStat.h"
#include "shared/CheckedFormat.h"
#include "shared/ConfigXml.h"
#include "shared/DebugTrace.h"
#include "shared/DeploymentSettings.h"
#include "shared/SetupConf.h"
#include "shared/TextHelpers.h"

namespace ludorax {

namespace {

// One value inside a query.
std::wstring QueryValue(const std::wstring& text) { return Utf8ToWide(UrlEncodeComponent(WideToUtf8(text))); }

bool IsWebAddress(const std::wstring& url) {
  const std::wstring lower = ToLowerCopy(url);
  return lower.rfind(L"http://", 0) == 0 || lower.rfind(L"https://", 0) == 0;
}

// What one run reads: its own configuration table (not the process's, which would write
// the browser feature values of a program that hosts no browser), the settings store
// (read only: the main program may still be running and owns setup.xml) and a statistics
// reporter over both that sends on this thread.
class ReporterServices {
 public:
  explicit ReporterServices(const ReporterEnvironment& environment)
      : config_(environment.programFolder + L"\\" + kConfigFileName),
        settings_(environment.settingsPlaces),
        stat_(CBoxStat::Sources{[this](int id) { return config_.GetUrl(id); },
                                [this](int key) { return settings_.GetValue(key); }}),
        reportServer_(GetDeploymentSetting(config_, kReportServer)) {
    settings_.Load();
  }

  std::wstring Setting(int key) { return settings_.GetValue(key); }
  CBoxStat& Stat() { return stat_; }
  // REPORT_SERVER followed by the path; empty when the deployment names no server.
  std::wstring ServerUrl(const wchar_t* path) const {
    return IsWebAddress(reportServer_) ? reportServer_ + path : std::wstring();
  }

 private:
  CConfigXml config_;
  CSetupConf settings_;
  CBoxStat stat_;
  std::wstring reportServer_;
};

void OpenPage(const ReporterEnvironment& environment, const std::wstring& page, const wchar_t* format,
              const std::wstring& first, const std::wstring& second) {
  if (page.empty()) return;
  if (auto url = FormatChecked(format, {page, first, second})) environment.open(*url, L"");
}

int RunUninstall(ReporterServices& services, const ReporterEnvironment& environment) {
  OpenPage(environment, services.ServerUrl(kUninstallPagePath), kUninstallPageQueryFormat, kStatVersionText,
           QueryValue(services.Setting(kSetupChannel)));
  services.Stat().SendNow(kStatUninstall, L"");
  return 0;
}

int RunCrashReport(std::wstring_view commandLine, ReporterServices& services, const ReporterEnvironment& environment) {
  const CrashReportLine line = ReadCrashReportLine(commandLine);
  services.Stat().SendNow(line.gameHostCrash ? kStatGameCrash : kStatCrash,
                          QueryValue(LineWithoutSessionToken(commandLine)));

  const std::wstring dump = UploadableDumpPath(line.dumpPath, environment.programFolder);
  if (!line.dumpPath.empty() && dump.empty()) TraceDebug(L"reporter: the dump is not one of ours; fields only\n");
  const std::wstring uploadUrl = services.ServerUrl(kUploadPath);
  if (!uploadUrl.empty()) {
    CHttpUploadFiles upload;
    const int sent = upload.Upload({{kReasonFieldName, UploadReason(line.reason)}}, dump, kDumpFieldName, uploadUrl);
    TraceDebug(L"reporter: upload %ls\n", sent ? L"taken" : L"failed");
  }

  const std::wstring counterFile = CrashCounterFilePath(environment.programFolder);
  const int now = static_cast<int>(static_cast<uint32_t>(environment.now()));
  const CrashLoopDecision decision = DecideCrashLoop(ReadCrashCounters(counterFile), now, line.gameHostCrash);
  switch (decision.action) {
    case CrashLoopAction::kShowCrashPage:
      OpenPage(environment, services.ServerUrl(kCrashPagePath), kCrashPageQueryFormat,
               QueryValue(services.Setting(kSetupPcid)), kStatVersionText);
      return 0;
    case CrashLoopAction::kEnd:
      return 0;
    case CrashLoopAction::kRestart:
      if (!WriteCrashCounters(counterFile, decision.newCrashTime, decision.newCrashCount))
        TraceDebug(L"reporter: the crash counters could not be written\n");
      environment.sleep(kRestartDelayMs);
      if (auto program = FormatChecked(kMainProgramFormat, {environment.programFolder}))
        environment.open(*program, kRestartParameters);
      return 0;
  }
  return 0;
}

}  // namespace

int RunReporter(std::wstring_view commandLine, const ReporterEnvironment& environment) {
  ReporterServices services(environment);
  if (IsUninstallLine(commandLine)) return RunUninstall(services, environment);
  return RunCrashReport(commandLine, services, environment);
}

}  // namespace ludorax
