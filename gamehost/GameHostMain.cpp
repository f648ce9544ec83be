#include "gamehost/GameHostMain.h"

#include <objbase.h>

#include "gamehost/CrashValues.h"
#include "gamehost/GameHostConstants.h"
#include "gamehost/GameWindowClass.h"
#include "gamehost/LaunchParams.h"
#include "gamehost/SystemVersion.h"
#include "gamehost/Watchdog.h"
#include "shared/Browser.h"
#include "shared/ConfigIds.h"
#include "shared/ConfigXml.h"
#include "shared/CrashHandler.h"
#include "shared/DebugTrace.h"
#include "shared/Holders.h"
#include "shared/MessageLoop.h"
#include "shared/SetupConf.h"
#include "shared/SetupConfConstants.h"
#include "shared/SyncConstants.h"

namespace ludorax {

int GameHostMain(HINSTANCE instance, const wchar_t* commandLine) {
  const ComInit com;  // apartment-threaded, as the browser control needs
  if (IsVistaOrLater()) g_isVistaOrLater = true;
  if (!InitGameHost(instance, g_isVistaOrLater, commandLine)) {
    ::MessageBoxW(nullptr, kInitFailedText, nullptr, MB_OK);
    return 0;
  }
  const int result = RunGameWindow();
  StopWatchdog();
  return result;
}

bool InitGameHost(HINSTANCE instance, bool /*isVista*/, const wchar_t* commandLine) {
  const CConfigXml& config = CConfigXml::GetInstance();
  const bool debugDump = CrashDumpTypeFor(config.GetString(kStringDebugSwitch)) == kCrashDumpWithDataSegs;
  // The crash filter must not compute the machine id: it is read once here.
  PrepareGameHostCrashValues(CSetupConf::GetInstance()->GetValue(kSetupPcid), debugDump);
  SetCrashDumpPathCallback(GetGameHostDumpPath);
  SetCrashReporterCallback(GetGameHostReporterCommand);
  SetCrashFilter(CrashExceptionFilter);
  SetCrashDumpType(CrashDumpWithData() ? kCrashDumpWithDataSegs : kCrashDumpNormal);
  static CCrashHandler handler;  // installed once for the process, never removed
  RegisterGameWindowClass(instance);
  if (!ParseLaunchParams(commandLine, g_moduleManager) || !::IsWindow(g_moduleManager.parentWindow)) return false;
  // Opening the main program's own channel would take it over and leave it deaf to every tab.
  if (g_moduleManager.tabId == kMainProgramChannel) return false;
  // Without its watchdog the host still ends with its window, which goes with the main window.
  if (!StartWatchdog(g_moduleManager, ::GetCurrentThreadId(), kWatchdogIntervalMs))
    TraceDebug(L"Fennimor: no watchdog\n");
  return true;
}

HWND CreateGameWindow(CGameMainWnd& object, module_manager& state) {
  const CConfigXml& config = CConfigXml::GetInstance();
  const RECT area = config.GetRect(kRectGameArea);
  LONG right = area.right;
  LONG bottom = area.bottom;
  if (state.parentWindow) {
    RECT client{};
    ::GetClientRect(state.parentWindow, &client);
    right = client.right - 1;
    bottom = client.bottom - config.GetSize(kSizeBelowGameArea).cy;
  }
  HWND window = ::CreateWindowExW(object.ExStyle(), kGameWindowClass, kGameWindowTitle, object.Style(), area.left,
                                  area.top, right - area.left, bottom - area.top, state.parentWindow, nullptr,
                                  GameWindowInstance(), static_cast<GameBaseMessageHandler*>(&object));
  if (!window) return nullptr;
  // Stored before the channel opens, so that the main program's first answer to the hello
  // always finds the window.
  state.gameWindow.store(window);
  object.OnCreate();
  return window;
}

int RunGameWindow() {
  CGameMainWnd gameWindow(g_moduleManager);
  if (HWND window = CreateGameWindow(gameWindow, g_moduleManager)) {
    SetMessageLoopHook([](MSG* message) -> int { return GameHostPreTranslate(message) ? 1 : 0; });
    RunMessageLoop(window);
  }
  return static_cast<int>(::GetLastError());
}

bool GameHostPreTranslate(MSG* message) {
  if (!HostWindowsAlive(g_moduleManager)) ::PostQuitMessage(0);
  const HWND gameWindow = g_moduleManager.gameWindow.load();
  if (message->message == WM_KEYDOWN && message->wParam == VK_F5 && gameWindow)
    ::PostMessageW(gameWindow, WM_GAME_REFRESH, 0, 0);
  return Browser::PreTranslateForAll(message);
}

}  // namespace ludorax
