// Listener of the channel client, called on the receive thread for every message.
#pragma once

namespace ludorax {

class IMsgProcess {
 public:
  // `body` points into the receive buffer and is not terminated at `length`.
  virtual void OnMessage(int command, const char* body, int length) = 0;

 protected:
  ~IMsgProcess() = default;
};

}  // namespace ludorax
