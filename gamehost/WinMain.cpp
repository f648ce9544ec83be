// The game host's entry point.
#include <windows.h>

#include "gamehost/GameHostMain.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE /*previous*/, PWSTR commandLine, int /*show*/) {
  return ludorax::GameHostMain(instance, commandLine);
}
