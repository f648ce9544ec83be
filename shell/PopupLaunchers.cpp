#include "shell/PopupLaunchers.h"

#include <shellapi.h>

#include <memory>
#include <vector>

#include "shared/FolderChooser.h"
#include "shared/Holders.h"
#include "shared/HttpConstants.h"
#include "shared/HttpParam.h"
#include "shared/HttpRequestMgr.h"

namespace ludorax {

namespace {

bool StartProcess(const std::wstring& application, const std::wstring& commandLine) {
  std::vector<wchar_t> line(commandLine.begin(), commandLine.end());
  line.push_back(L'\0');  // CreateProcessW may write into its command line
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  if (!::CreateProcessW(application.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process)) {
    return false;
  }
  UniqueHandle processHandle(process.hProcess);
  UniqueHandle threadHandle(process.hThread);
  return true;
}

bool OpenFile(const std::wstring& file) {
  const auto result = reinterpret_cast<INT_PTR>(::ShellExecuteW(nullptr, nullptr, file.c_str(), L"", nullptr, SW_SHOW));
  return result > 32;  // ShellExecute's success
}

void CleanCache(HWND window, UINT message) {
  HttpRequestMgr::GetInstance().Post(std::make_unique<HttpParam>(kHttpClearCache, "", nullptr, window, message));
}

PopupLaunchers Shipped() { return {BrowseForFolder, StartProcess, OpenFile, CleanCache}; }

PopupLaunchers g_launchers = Shipped();  // UI thread only

}  // namespace

const PopupLaunchers& GetPopupLaunchers() { return g_launchers; }

PopupLaunchers SetPopupLaunchers(PopupLaunchers launchers) {
  const PopupLaunchers shipped = Shipped();
  if (!launchers.chooseFolder) launchers.chooseFolder = shipped.chooseFolder;
  if (!launchers.startProcess) launchers.startProcess = shipped.startProcess;
  if (!launchers.openFile) launchers.openFile = shipped.openFile;
  if (!launchers.cleanCache) launchers.cleanCache = shipped.cleanCache;
  PopupLaunchers before = std::move(g_launchers);
  g_launchers = std::move(launchers);
  return before;
}

}  // namespace ludorax
