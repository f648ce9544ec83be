// Sending: a message goes to whichever process has the channel open. Mapping a channel
// costs several system calls, so this process keeps the last few channels it sent to.
#pragma once

#include <map>
#include <memory>
#include <mutex>

#include "outside/ipc/ChannelMapping.h"

namespace ludorax::ipc {

class CSenderCache {
 public:
  static CSenderCache& Instance();

  // Queues one message; false (dropped) when it is empty or too long, nobody has the
  // channel open, the receiver has died, or its queue is full.
  bool Send(int channel, const char* data, int length);

 private:
  static constexpr size_t kMaxCachedChannels = 16;
  std::mutex lock_;
  std::map<int, std::unique_ptr<CChannelMapping>> mappings_;
};

}  // namespace ludorax::ipc
