// The time-outs a new transfer gets: the defaults, or shorter ones that a test sets.
#pragma once

#include <string_view>

#include "outside/wendrick/EngineConstants.h"

namespace ludorax::wendrick {

// "connect,receive,stall" in milliseconds, each within kMinTimeoutMs..kMaxTimeoutMs;
// anything else gives the defaults.
TransferTimeouts ParseTransferTimeouts(std::wstring_view text);

// From the environment variable kTimeoutsVariable, read anew for every task.
TransferTimeouts CurrentTransferTimeouts();

}  // namespace ludorax::wendrick
