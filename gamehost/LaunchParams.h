// Reading the game host's command line " h=%d&tid=%d&p=%d[&hide=1]".
#pragma once

#include "gamehost/ModuleManager.h"

namespace ludorax {

// Fills the launch fields; true when the line has at least one token. Whether `h` is a
// window is the caller's test.
bool ParseLaunchParams(const wchar_t* commandLine, module_manager& state);

}  // namespace ludorax
