#include "gamehost/ModuleManager.h"

namespace ludorax {

module_manager g_moduleManager;

bool HostWindowsAlive(const module_manager& state) {
  const HWND game = state.gameWindow.load();
  return state.parentWindow && ::IsWindow(state.parentWindow) && game && ::IsWindow(game);
}

}  // namespace ludorax
