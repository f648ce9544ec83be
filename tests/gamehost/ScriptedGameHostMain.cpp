// The game host program for process tests: the same program, with a scripted browser
// control in place of the WebBrowser control (Wine's loads no page) whose every
// navigation completes at once, as a page that loads would. With
// LUDORAX_SCRIPTED_FETCH_PAGES set, each http page is first fetched, so that the server
// behind it sees the request the real control would make. With
// LUDORAX_SCRIPTED_GAME_PLUGIN naming a module, that module is loaded as a game's plug-in
// is, by a module that the program imports (the host's own calls are never redirected).
#include <windows.h>

#include <vector>

#include "gamehost/GameHostMain.h"
#include "shared/HttpRequest.h"
#include "tests/fixtures/ScriptedBrowserControl.h"
#include "tests/gamehost/HookTestModules.h"
#include "tests/gamehost/PluginLoader.h"

namespace {

constexpr UINT kCompletePollMs = 50;

ludorax::testing::ScopedScriptedControls* g_controls = nullptr;
std::vector<size_t> g_completed;

void FetchPage(const std::wstring& url) {
  if (::GetEnvironmentVariableW(L"LUDORAX_SCRIPTED_FETCH_PAGES", nullptr, 0) == 0) return;
  if (url.rfind(L"http://", 0) != 0) return;
  ludorax::HttpGetText(url);  // what the page says is of no interest
}

void CALLBACK CompleteNewNavigations(HWND, UINT, UINT_PTR, DWORD) {
  if (!g_controls) return;
  g_completed.resize(g_controls->created.size(), 0);
  for (size_t i = 0; i < g_controls->created.size(); ++i) {
    ludorax::testing::ScriptedBrowserControl* control = g_controls->created[i].Get();
    if (control->navigations.size() <= g_completed[i]) continue;
    g_completed[i] = control->navigations.size();
    FetchPage(control->navigations.back().url);
    control->CompleteNavigation();
  }
}

void LoadPluginWhenAsked() {
  wchar_t path[MAX_PATH] = {};
  const DWORD length = ::GetEnvironmentVariableW(kScriptedPluginVariable, path, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return;
  if (!LoadGamePlugin(path)) ::OutputDebugStringW(L"scripted host: the game plug-in did not start\n");
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE /*previous*/, PWSTR commandLine, int /*show*/) {
  ludorax::testing::ScopedScriptedControls controls;
  g_controls = &controls;
  const UINT_PTR timer = ::SetTimer(nullptr, 0, kCompletePollMs, CompleteNewNavigations);
  LoadPluginWhenAsked();
  const int result = ludorax::GameHostMain(instance, commandLine);
  ::KillTimer(nullptr, timer);
  g_controls = nullptr;
  return result;
}
