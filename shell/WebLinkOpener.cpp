#include "shell/WebLinkOpener.h"

#include <windows.h>
#include <shellapi.h>

#include "shared/PageTrust.h"

namespace ludorax {

namespace {

void OpenWithShell(const std::wstring& url) {
  ::ShellExecuteW(nullptr, nullptr, url.c_str(), nullptr, nullptr, SW_SHOW);
}

WebLinkLauncher g_launcher = OpenWithShell;  // UI thread only

}  // namespace

bool OpenWebLink(const std::wstring& url) {
  if (!IsWebUrl(url)) return false;
  g_launcher(url);
  return true;
}

WebLinkLauncher SetWebLinkLauncher(WebLinkLauncher launcher) {
  const WebLinkLauncher before = g_launcher;
  g_launcher = launcher ? launcher : OpenWithShell;
  return before;
}

}  // namespace ludorax
