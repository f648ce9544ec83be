// What the page pop-up starts outside itself: the folder chooser, a process (the file
// manager on a folder), a program of the program's folder by the shell, and the browser
// cache's cleaning on the request worker. Tests put recorders in their place.
// UI thread only.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

namespace ludorax {

struct PopupLaunchers {
  // The chosen folder; empty when cancelled.
  std::function<std::wstring(HWND owner)> chooseFolder;
  // CreateProcessW of the application with the command line; true when it started.
  std::function<bool(const std::wstring& application, const std::wstring& commandLine)> startProcess;
  // ShellExecuteW of the file, no verb, empty parameters, SW_SHOW; true when it started.
  std::function<bool(const std::wstring& file)> openFile;
  // Clears the URL cache on the request worker, which then sends `message` to `window`.
  std::function<void(HWND window, UINT message)> cleanCache;
};

const PopupLaunchers& GetPopupLaunchers();
// Members left empty take the shipped ones. Returns the launchers before.
PopupLaunchers SetPopupLaunchers(PopupLaunchers launchers);

}  // namespace ludorax
