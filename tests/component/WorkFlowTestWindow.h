// The workflow tests' dispatch window: a message-only window of the test thread that hands
// every message to the workflow engine's hook first. Made once, before any other window of
// the test program could call the hook.
#pragma once

#include <windows.h>

namespace ludorax::testing {

HWND WorkFlowTestWindow();

}  // namespace ludorax::testing
