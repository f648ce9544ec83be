// The program's entry point.
#include <windows.h>

#include "shell/ProgramMain.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE /*previous*/, PWSTR commandLine, int /*show*/) {
  return ludorax::ProgramMain(instance, commandLine);
}
