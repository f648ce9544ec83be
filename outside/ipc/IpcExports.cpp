// The library's four calls. Why shared memory and not mailslots: the channel objects must
// live in the user's session namespace (Local\) with default security, a full queue must
// refuse rather than grow, and a receive must take several whole messages at once; a
// section with a ring and a named mutex gives all three, and works the same under Wine.
#include "outside/ipc/IpcApi.h"

#include "outside/ipc/ChannelTable.h"
#include "outside/ipc/SenderCache.h"

using ludorax::ipc::CChannelTable;

namespace {
// No exception may leave the library.
template <typename Call>
BOOL Guarded(Call call) noexcept {
  try {
    return call() ? TRUE : FALSE;
  } catch (...) {
    return FALSE;
  }
}
}  // namespace

extern "C" {

BOOL LUDORAX_IPC_CALL IpcOpen(int channel) {
  return Guarded([&] { return CChannelTable::Instance().Open(channel); });
}

BOOL LUDORAX_IPC_CALL IpcSend(int channel, const char* data, int length) {
  return Guarded([&] { return ludorax::ipc::CSenderCache::Instance().Send(channel, data, length); });
}

BOOL LUDORAX_IPC_CALL IpcReceive(int channel, char* buffer, int* length) {
  return Guarded([&] { return CChannelTable::Instance().Receive(channel, buffer, length); });
}

BOOL LUDORAX_IPC_CALL IpcClose(int channel) {
  return Guarded([&] { return CChannelTable::Instance().Close(channel); });
}

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID reserved) {
  // Unloaded while the process goes on: give the channels up so that senders stop
  // queueing. At process exit the system closes the handles itself.
  if (reason == DLL_PROCESS_DETACH && reserved == nullptr) {
    try {
      CChannelTable::Instance().CloseAll();
    } catch (...) {
    }
  }
  return TRUE;
}

}
