#include "shell/HostLauncher.h"

#include <shellapi.h>

#include <cwchar>

#include "shared/DebugTrace.h"
#include "shell/TabConstants.h"

namespace ludorax {

namespace {

// Window handles are 32-bit values on both targets; the hosts read them as int.
int HandleNumber(HWND window) { return static_cast<int>(reinterpret_cast<INT_PTR>(window)); }

}  // namespace

std::optional<HostCommand> BuildHostCommand(const std::wstring& programFolder, const std::wstring& url,
                                            HWND mainWindow, int tabId, bool select,
                                            const GameAreaPlacement& placement) {
  const bool html5 = url.find(kHtml5UrlMarker) != std::wstring::npos;
  wchar_t parameters[kMaxHostParameters + 1];
  int written;
  if (html5) {
    const RECT& area = placement.gameRect;
    const RECT& client = placement.client;
    written = std::swprintf(parameters, kMaxHostParameters + 1,
                            select ? kHtml5HostParameters : kHtml5HostParametersHidden, HandleNumber(mainWindow),
                            tabId, kHostParentValue, static_cast<int>(area.left), static_cast<int>(area.top),
                            static_cast<int>(client.right - 1), static_cast<int>(client.bottom - placement.bottomBar.cy));
  } else {
    written = std::swprintf(parameters, kMaxHostParameters + 1,
                            select ? kGameHostParameters : kGameHostParametersHidden, HandleNumber(mainWindow), tabId,
                            kHostParentValue);
  }
  if (written < 0 || static_cast<size_t>(written) > kMaxHostParameters) return std::nullopt;

  const wchar_t* format = html5 ? kHtml5HostProgram : kGameHostProgram;
  std::wstring program(programFolder.size() + std::wcslen(format), L'\0');
  const int programLength =
      std::swprintf(program.data(), program.size() + 1, format, programFolder.c_str());
  if (programLength < 0) return std::nullopt;
  program.resize(static_cast<size_t>(programLength));
  return HostCommand{std::move(program), parameters};
}

std::optional<StartedHost> StartHostProcess(const HostCommand& command) {
  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof(info);
  // The process is kept: its id is what a host's hello is checked against.
  info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
  info.lpFile = command.program.c_str();
  info.lpParameters = command.parameters.c_str();
  info.nShow = SW_SHOW;
  if (!::ShellExecuteExW(&info) || !info.hProcess) {
    TraceDebug(L"host not started: %ls (error %lu)\n", command.program.c_str(), ::GetLastError());
    return std::nullopt;
  }
  StartedHost host;
  host.process.Reset(info.hProcess);
  host.processId = ::GetProcessId(info.hProcess);
  return host;
}

}  // namespace ludorax
