// The channel client: owns this process's channel in the channel library and the thread
// that receives on it. Every decoded message goes to the sink on the receive thread.
#pragma once

#include <atomic>
#include <thread>

#include "shared/IMsgProcess.h"

namespace ludorax {

class CSyncDll {
 public:
  explicit CSyncDll(IMsgProcess& sink) noexcept : sink_(sink) {}
  ~CSyncDll() { Close(); }
  CSyncDll(const CSyncDll&) = delete;
  CSyncDll& operator=(const CSyncDll&) = delete;

  // Opens the channel (closing an earlier one first) and starts the receive thread.
  void Init(int channel);
  // Stops and joins the receive thread, then closes the channel; the thread is gone
  // before the channel closes, so it cannot open it again behind our back.
  void Close();
  // Closes the channel in the library when it is open, then opens it.
  void Reopen();

  int Channel() const noexcept { return channel_; }

 private:
  void ReceiveLoop() noexcept;

  IMsgProcess& sink_;
  int channel_ = 0;
  std::atomic<bool> open_{false};
  std::atomic<bool> stop_{true};
  std::thread thread_;
};

}  // namespace ludorax
