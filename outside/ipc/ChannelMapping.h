// One channel's kernel objects as this process sees them: the shared section that holds
// the message ring and the mutex that guards it. The receiver creates them; a sender opens
// them for one message, so a channel that nobody has open does not exist.
#pragma once

#include <memory>
#include <string>

#include "outside/ipc/ChannelQueue.h"
#include "shared/Holders.h"

namespace ludorax::ipc {

class CChannelMapping {
 public:
  // Creates the objects, or opens them when they exist; null on failure.
  static std::unique_ptr<CChannelMapping> Create(int channel);
  // Opens existing objects; null when the channel does not exist.
  static std::unique_ptr<CChannelMapping> OpenExisting(int channel);

  // Holds the channel's lock for a scope. A lock left behind by a process that died
  // while holding it is taken over and the ring emptied, since it may be half written.
  class Lock {
   public:
    Lock(CChannelMapping& mapping, unsigned long timeoutMs) noexcept;
    ~Lock();
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;
    bool Held() const noexcept { return held_; }

   private:
    CChannelMapping& mapping_;
    bool held_ = false;
  };

  CChannelQueue& Queue() noexcept { return queue_; }

 private:
  CChannelMapping(UniqueHandle section, UniqueHandle mutex, UniqueMappedView view) noexcept;
  static std::unique_ptr<CChannelMapping> Map(UniqueHandle section, UniqueHandle mutex);

  UniqueHandle section_;
  UniqueHandle mutex_;
  UniqueMappedView view_;
  CChannelQueue queue_;
};

// Kernel object name for a channel: prefix, channel number, then the test suffix if any.
std::wstring ChannelObjectName(const wchar_t* prefix, int channel);

}  // namespace ludorax::ipc
