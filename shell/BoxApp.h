// CBoxApp: the main program's application object. It keeps the parsed command line, the
// start and login times and a pending link, and runs the program's whole life in a fixed
// order of start-up steps, the message loop and shutdown steps. UI thread only.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "shell/LaunchParams.h"

namespace ludorax {

class CConfigXml;
class window;

class CBoxApp {
 public:
  // The process's application object, made on first use and never deleted.
  static CBoxApp* Instance();

  CBoxApp();
  ~CBoxApp();
  CBoxApp(const CBoxApp&) = delete;
  CBoxApp& operator=(const CBoxApp&) = delete;

  // The program's life: -1 for start source 1, the system error when the main window
  // cannot be created, else 0.
  int Run(HINSTANCE instance, const wchar_t* commandLine);

  // Fills the launch values from a command line; keys the line does not carry keep their
  // values. Used for the program's own line and for one handed over by a second start.
  bool ParseCommandLine(const std::wstring& text);
  // The start-source text appended to statistics requests.
  std::wstring GetFromSuffix() const;
  // The URL to open first, empty when none.
  std::wstring GetStartUrl() const;
  void ClearStartUrl();
  // Copies a target name and URL; null empties both.
  void SetPendingLink(const std::pair<std::wstring, std::wstring>* link);

  const LaunchParams& Params() const { return params_; }
  const std::wstring& FromText() const { return fromText_; }
  const std::pair<std::wstring, std::wstring>& PendingLink() const { return pendingLink_; }
  HINSTANCE ModuleHandle() const { return module_; }
  int64_t StartTime() const { return startTime_; }
  int64_t LoginTime() const { return loginTime_; }
  void SetLoginTime(int64_t time) { loginTime_ = time; }

 private:
  // Start-up steps, in the order Run takes them.
  void PrepareCrashReporting();
  bool RunPendingUpdate();
  void TakeCommandLine(const wchar_t* commandLine);
  void ReportInstallState();
  void IntegrateWithDesktop();
  bool StartDownloads();
  void StartServices();
  bool CreateMainWindow(HINSTANCE instance);
  void ShowAtStart();
  void RunMainLoop();
  // Every exit path after the first step.
  void Shutdown();

  HINSTANCE module_ = nullptr;
  std::wstring fromText_;
  int64_t startTime_ = 0;
  int64_t loginTime_ = 0;
  LaunchParams params_;
  std::pair<std::wstring, std::wstring> pendingLink_;
  int dumpType_ = 0;  // 1: full dumps (configuration string 101 is "debug")
  std::unique_ptr<window> mainWindow_;
};

// The process-wide services the program shuts down after its message loop, in their
// order: the pop-ups left, the registered workers (ProcessWorkers.h), then the statistics worker and
// the stores (each saved or joined); the main window object goes after them. Whatever else
// hosts the main window (a test program) ends the same way before its statics go.
void ShutdownProcessServices();

// The start URL for these launch values: URL 21 with the game id, or URL 0 with the game
// and server ids, or the url value when there is no game id.
std::wstring StartUrlFor(const LaunchParams& params, const CConfigXml& config);

}  // namespace ludorax
