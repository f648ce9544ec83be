#include "outside/ipc/ChannelTable.h"

#include "outside/ipc/IpcConstants.h"
#include "outside/ipc/ReceiverProcess.h"

namespace ludorax::ipc {

namespace {
uint32_t OwnPid() { return ::GetCurrentProcessId(); }
}  // namespace

CChannelTable& CChannelTable::Instance() {
  static CChannelTable table;
  return table;
}

bool CChannelTable::Open(int channel) {
  std::lock_guard guard(lock_);
  if (open_.count(channel)) return true;
  auto mapping = CChannelMapping::Create(channel);
  if (!mapping) return false;
  {
    CChannelMapping::Lock lock(*mapping, kSendLockTimeoutMs);
    if (!lock.Held()) return false;
    CChannelQueue& queue = mapping->Queue();
    // A channel is one process's mailbox: taking it from a process that still runs would
    // leave that process receiving nothing, for ever. One that ended without closing (a
    // crash) leaves it free.
    if (queue.IsFormatted() && queue.Receiver().pid != OwnPid() && ReceiverAlive(queue.Receiver())) return false;
    // Whatever was queued belonged to an earlier receiver.
    queue.Reset();
    queue.SetReceiver(ThisProcessAsReceiver());
  }
  open_.emplace(channel, std::move(mapping));
  return true;
}

bool CChannelTable::Receive(int channel, char* buffer, int* length) {
  if (!buffer || !length) return false;
  *length = 0;
  std::lock_guard guard(lock_);
  auto it = open_.find(channel);
  if (it == open_.end()) return false;
  CChannelMapping& mapping = *it->second;
  CChannelMapping::Lock lock(mapping, 0);  // a sender holds it for a moment: try again next poll
  if (!lock.Held()) return false;
  if (mapping.Queue().Receiver().pid != OwnPid()) return false;  // no longer ours
  uint32_t n = mapping.Queue().PopInto(buffer, kIpcReceiveBufferSize - 1);
  buffer[n] = '\0';
  *length = int(n);
  return n > 0;
}

namespace {
// Gives the channel up in the shared ring, so senders stop queueing for this process.
void Relinquish(CChannelMapping& mapping) {
  CChannelMapping::Lock lock(mapping, kSendLockTimeoutMs);
  CChannelQueue& queue = mapping.Queue();
  if (lock.Held() && queue.Receiver().pid == OwnPid()) {
    queue.SetReceiver({});
    queue.Reset();
  }
}
}  // namespace

bool CChannelTable::Close(int channel) {
  std::unique_ptr<CChannelMapping> mapping;
  {
    std::lock_guard guard(lock_);
    auto it = open_.find(channel);
    if (it == open_.end()) return false;
    mapping = std::move(it->second);
    open_.erase(it);
  }
  Relinquish(*mapping);
  return true;
}

void CChannelTable::CloseAll() {
  std::map<int, std::unique_ptr<CChannelMapping>> open;
  {
    std::lock_guard guard(lock_);
    open.swap(open_);
  }
  for (auto& [channel, mapping] : open) Relinquish(*mapping);
}

}  // namespace ludorax::ipc
