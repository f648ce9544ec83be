// CBoxApp: the main program's application object. It keeps the parsed command line, the
// start and login times and a pending link, and runs the program's whole life in a fixed
// order of start-up steps, the message loop and shutdown steps. UI thread only.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <utility>

#include "shell/LaunchParams.h"

namespace ludorax {

class CConfigXml;
class StartupSteps;

class CBoxApp {
 public:
  // The process's application object, made on first use and never deleted.
  static CBoxApp* Instance();

  CBoxApp();
  ~CBoxApp();
  CBoxApp(const CBoxApp&) = delete;
  CBoxApp& operator=(const CBoxApp&) = delete;

  // The program's life over its own services: -1 for start source 1, the system error
  // when the main window cannot be created, else 0.
  int Run(HINSTANCE instance, const wchar_t* commandLine);
  // The same life over these steps; whatever way it ends, it stops what it started.
  int Run(HINSTANCE instance, const wchar_t* commandLine, StartupSteps& steps);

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
  // True when the pending update's installer runs instead of the program.
  bool RunPendingUpdate(StartupSteps& steps);

  HINSTANCE module_ = nullptr;
  std::wstring fromText_;
  int64_t startTime_ = 0;
  int64_t loginTime_ = 0;
  LaunchParams params_;
  std::pair<std::wstring, std::wstring> pendingLink_;
};

// The process-wide services the program shuts down after its message loop, in the order
// of its shutdown: the pop-ups left, the workers (ProcessWorkers.h), the statistics worker,
// the stores (each saved or joined) and the download facade. Whatever else hosts the main
// window (a test program) ends the same way before its statics go, and closes its window.
void ShutdownProcessServices();

// The start URL for these launch values: URL 21 with the game id, or URL 0 with the game
// and server ids, or the url value when there is no game id.
std::wstring StartUrlFor(const LaunchParams& params, const CConfigXml& config);

}  // namespace ludorax
