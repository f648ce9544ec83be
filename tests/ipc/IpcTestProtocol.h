// What the ipc tests and their peer process say to each other over the channel.
#pragma once

namespace ipc_test {

// The peer's arguments: its channel number and the pid of the process it serves; the
// name suffix comes by environment.
constexpr int kHello = 0;  // peer -> main, empty body, once it listens
constexpr int kPing = 1;   // main -> peer, body is a sequence number
constexpr int kEcho = 2;   // peer -> main, the ping's body unchanged
constexpr int kQuit = 3;   // main -> peer: exit with 0 when every ping came in order

constexpr wchar_t kPeerProgram[] = L"ipc_peer.exe";

}  // namespace ipc_test
