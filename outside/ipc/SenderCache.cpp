#include "outside/ipc/SenderCache.h"

#include "outside/ipc/IpcConstants.h"
#include "outside/ipc/ReceiverProcess.h"

namespace ludorax::ipc {

CSenderCache& CSenderCache::Instance() {
  static CSenderCache cache;
  return cache;
}

bool CSenderCache::Send(int channel, const char* data, int length) {
  if (!data || length <= 0 || length > kMaxMessageSize) return false;
  std::lock_guard guard(lock_);
  auto it = mappings_.find(channel);
  if (it == mappings_.end()) {
    auto mapping = CChannelMapping::OpenExisting(channel);
    if (!mapping) return false;  // nobody has the channel open
    if (mappings_.size() >= kMaxCachedChannels) mappings_.erase(mappings_.begin());
    it = mappings_.emplace(channel, std::move(mapping)).first;
  }
  bool keep = true;
  bool sent = false;
  {
    CChannelMapping::Lock lock(*it->second, kSendLockTimeoutMs);
    CChannelQueue& queue = it->second->Queue();
    if (!lock.Held()) return false;
    if (queue.Receiver().pid == 0) {
      keep = false;  // closed: forget it, so its section can go
    } else {
      sent = queue.Push(data, uint32_t(length));
      // A receiver that died without closing leaves its identity behind while a sender
      // still maps the ring; such a channel has nobody to read it.
      if (!sent && !ReceiverAlive(queue.Receiver())) {
        queue.SetReceiver({});
        queue.Reset();
        keep = false;
      }
    }
  }
  if (!keep) mappings_.erase(it);
  return sent;
}

}  // namespace ludorax::ipc
