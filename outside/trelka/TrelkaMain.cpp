// Trelka.exe: the HTML5 game host. The main program starts one per HTML5 tab; it shows
// a child window over the main window's game area, talks to the main program on the
// channel numbered by its tab, and ends when told to or when the main window is gone.
#include <windows.h>

#include "outside/trelka/CommandRelay.h"
#include "outside/trelka/TrelkaConstants.h"
#include "outside/trelka/TrelkaLaunch.h"
#include "outside/trelka/TrelkaWindow.h"
#include "shared/ConfigIds.h"
#include "shared/ConfigXml.h"
#include "shared/DebugTrace.h"
#include "shared/MessageLoop.h"
#include "shared/SyncMgr.h"
#include "shared/SystemHelpers.h"

namespace trelka {
namespace {

// The game area as config.xml beside the program gives it; no browser runs here, so the
// table is read alone, without the process-wide instance and its browser settings.
GameAreaConfig ReadGameAreaConfig() {
  const ludorax::CConfigXml config(ludorax::GetModulePath(0) + L"\\" + ludorax::kConfigFileName);
  GameAreaConfig result;
  result.area = config.GetRect(ludorax::kRectGameArea);
  result.bottomBarHeight = config.GetSize(ludorax::kSizeBelowGameArea).cy;
  return result;
}

int RunTrelka(const wchar_t* commandLine) {
  const LaunchParse parsed = ParseTrelkaCommandLine(commandLine ? commandLine : L"");
  if (!parsed.ok) {
    ludorax::TraceDebug(L"Trelka: command line refused: %ls\n", parsed.error.c_str());
    return kExitBadCommandLine;
  }
  const TrelkaLaunch& launch = parsed.launch;
  if (!::IsWindow(launch.mainWindow)) {
    ludorax::TraceDebug(L"Trelka: --h is not a window\n");
    return kExitNoMainWindow;
  }

  TrelkaWindow window(launch, ReadGameAreaConfig());
  if (!window.Create()) {
    ludorax::TraceDebug(L"Trelka: the game window cannot be created (%lu)\n", ::GetLastError());
    return kExitNoWindow;
  }

  CommandRelay relay(window.GetHwnd());
  ludorax::CSyncMgr* sync = ludorax::CSyncMgr::GetInstance();
  sync->SetListener(&relay);
  sync->Init(launch.tabId);
  window.SayHello();

  ludorax::RunMessageLoop(window.GetHwnd());

  // The receive thread is joined before the relay it calls goes away.
  sync->SetListener(nullptr);
  ludorax::CSyncMgr::Destroy();
  return kExitDone;
}

}  // namespace
}  // namespace trelka

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR commandLine, int) { return trelka::RunTrelka(commandLine); }
