// The process's end of the channel between the main program and its game hosts.
// The main program listens on channel 0 and has each message posted to its main window
// as WM_SYNC_RECV; a game host listens on its tab's channel and takes messages through
// its IMsgProcess listener. Both are called on the receive thread.
#pragma once

#include <windows.h>

#include <atomic>
#include <memory>

#include "shared/IMsgProcess.h"
#include "shared/SyncDll.h"

namespace ludorax {

class CSyncMgr : private IMsgProcess {
 public:
  // The process's manager, created empty on the first call.
  static CSyncMgr* GetInstance();
  // Closes the channel (joining the receive thread) and frees the manager.
  static void Destroy();

  // Main program: messages go to `notifyWindow`; listens on channel 0.
  void Init(HWND notifyWindow);
  // Game host: listens on `channel`; there is no notify window.
  void Init(int channel);

  // Sends one request to `destination`; a message too long for the send buffer is refused.
  void Send(int destination, int command, const char* body);
  // Game host: sends to the main program's channel 0.
  void Send(int command, const char* body);

  void SetListener(IMsgProcess* listener) noexcept { listener_ = listener; }

  ~CSyncMgr();

 private:
  CSyncMgr() = default;
  void OnMessage(int command, const char* body, int length) override;
  void Start(int channel);

  std::atomic<IMsgProcess*> listener_{nullptr};
  std::unique_ptr<CSyncDll> client_;
  std::atomic<HWND> notifyWindow_{nullptr};
};

}  // namespace ludorax
