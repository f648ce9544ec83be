#include "outside/ipc/ChannelTable.h"

#include "outside/ipc/IpcConstants.h"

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
    // Whatever was queued belonged to an earlier receiver.
    mapping->Queue().Reset();
    mapping->Queue().SetReceiver(OwnPid());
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
  if (mapping.Queue().Receiver() != OwnPid()) return false;  // another process took the channel over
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
  if (lock.Held() && queue.Receiver() == OwnPid()) {
    queue.SetReceiver(0);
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

namespace {

// A receiver that died without closing leaves its pid behind while a sender still maps
// the ring; such a channel has nobody to read it.
bool ReceiverAlive(uint32_t pid) {
  if (pid == OwnPid()) return true;
  UniqueHandle process(::OpenProcess(SYNCHRONIZE, FALSE, pid));
  return process && ::WaitForSingleObject(process.Get(), 0) == WAIT_TIMEOUT;
}

// Mapping a channel costs several system calls, so senders keep the last few they used.
class CSenderCache {
 public:
  static CSenderCache& Instance() {
    static CSenderCache cache;
    return cache;
  }

  bool Send(int channel, const char* data, int length) {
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
      if (queue.Receiver() == 0) {
        keep = false;  // closed: forget it, so its section can go
      } else {
        sent = queue.Push(data, uint32_t(length));
        if (!sent && !ReceiverAlive(queue.Receiver())) {
          queue.SetReceiver(0);
          queue.Reset();
          keep = false;
        }
      }
    }
    if (!keep) mappings_.erase(it);
    return sent;
  }

 private:
  static constexpr size_t kMaxCachedChannels = 16;
  std::mutex lock_;
  std::map<int, std::unique_ptr<CChannelMapping>> mappings_;
};

}  // namespace

bool SendToChannel(int channel, const char* data, int length) {
  if (!data || length <= 0 || length > kMaxMessageSize) return false;
  return CSenderCache::Instance().Send(channel, data, length);
}

}  // namespace ludorax::ipc
