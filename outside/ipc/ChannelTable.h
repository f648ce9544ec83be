// The channels this process has open as their receiver, with the calls that act on them.
// One table per process; its own lock makes open, receive and close safe from any thread.
#pragma once

#include <map>
#include <memory>
#include <mutex>

#include "outside/ipc/ChannelMapping.h"

namespace ludorax::ipc {

class CChannelTable {
 public:
  static CChannelTable& Instance();

  bool Open(int channel);
  bool Receive(int channel, char* buffer, int* length);
  bool Close(int channel);
  void CloseAll();

 private:
  std::mutex lock_;
  std::map<int, std::unique_ptr<CChannelMapping>> open_;
};

}  // namespace ludorax::ipc
