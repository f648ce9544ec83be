// The four calls of the channel library, imported by ordinal (ipc.def gives the numbers).
// A channel is a numbered mailbox: the process that opens it receives what any process
// of the same user sends to it.
#pragma once

#include <windows.h>

#define LUDORAX_IPC_CALL __cdecl

namespace ludorax::ipc {
// Size of the buffer that a receive fills.
inline constexpr int kIpcReceiveBufferSize = 10240;
}  // namespace ludorax::ipc

extern "C" {

// Ordinal 1. Makes the calling process the channel's receiver; opening it again is harmless.
BOOL LUDORAX_IPC_CALL IpcOpen(int channel);
// Ordinal 2. Queues one whole message for the channel; FALSE (message dropped) when nobody
// has the channel open, its queue is full or the message is empty or too long.
BOOL LUDORAX_IPC_CALL IpcSend(int channel, const char* data, int length);
// Ordinal 3. Never blocks. Copies one or more whole queued messages, in order, into the
// caller's buffer of kIpcReceiveBufferSize bytes and terminates them with a zero; TRUE
// when anything was copied, with the byte count (terminator excluded) in *length.
BOOL LUDORAX_IPC_CALL IpcReceive(int channel, char* buffer, int* length);
// Ordinal 4. Ends this process's use of the channel and drops what is still queued.
BOOL LUDORAX_IPC_CALL IpcClose(int channel);

}
