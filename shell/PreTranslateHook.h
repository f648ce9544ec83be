// The main program's message-loop hook: the accelerator table, F5 as the refresh message,
// then the embedded browsers' own key handling.
#pragma once

#include <windows.h>

namespace ludorax {

// Nonzero when the message was consumed.
int PreTranslateHook(MSG* message);

}  // namespace ludorax
