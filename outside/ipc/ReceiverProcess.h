// The process that has a channel open, as the channel's ring records it: its id and the
// time it was created, so that a later process that is given the same id is not taken
// for it.
#pragma once

#include <cstdint>

namespace ludorax::ipc {

struct ReceiverIdentity {
  uint32_t pid = 0;         // 0: nobody has the channel open
  uint64_t createdAt = 0;   // the process's creation time (FILETIME units)
};

ReceiverIdentity ThisProcessAsReceiver();
// Whether that process still runs. One that runs but may not be looked at counts as
// running: a channel is never taken from a process that may still read it.
bool ReceiverAlive(const ReceiverIdentity& receiver);

}  // namespace ludorax::ipc
