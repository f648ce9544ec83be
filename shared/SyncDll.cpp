#include "shared/SyncDll.h"

#include <windows.h>

#include <algorithm>
#include <memory>

#include "outside/ipc/IpcApi.h"
#include "shared/DebugTrace.h"
#include "shared/PDUHead.h"
#include "shared/SyncConstants.h"

namespace ludorax {

void CSyncDll::Init(int channel) {
  Close();
  channel_ = channel;
  stop_ = false;
  Reopen();
  thread_ = std::thread(&CSyncDll::ReceiveLoop, this);
}

void CSyncDll::Reopen() {
  if (open_) {
    TraceDebug(L"Close from=%d\n", channel_);
    IpcClose(channel_);
  }
  TraceDebug(L"Init from=%d\n", channel_);
  IpcOpen(channel_);
  open_ = true;
}

void CSyncDll::Close() {
  if (stop_.exchange(true)) return;
  if (thread_.joinable()) thread_.join();
  if (open_.exchange(false)) {
    TraceDebug(L"Close from=%d\n", channel_);
    IpcClose(channel_);
  }
}

void CSyncDll::ReceiveLoop() noexcept {
  try {
    auto buffer = std::make_unique<char[]>(ipc::kIpcReceiveBufferSize);
    while (!stop_) {
      if (!open_) Reopen();
      std::fill_n(buffer.get(), ipc::kIpcReceiveBufferSize, '\0');
      int length = 0;
      if (!IpcReceive(channel_, buffer.get(), &length)) {
        if (stop_) break;
        ::Sleep(kReceivePollMs);
        continue;
      }
      // The library keeps the last byte for the zero; never trust it to.
      length = std::clamp(length, 0, ipc::kIpcReceiveBufferSize - 1);
      buffer[length] = '\0';
      TraceDebug(L"recv = %hs\n", TraceablePDUHead(buffer.get(), length).c_str());
      DeliverPDUBlock(buffer.get(), length, sink_);
    }
  } catch (...) {
    TraceDebug(L"CSyncDll: receive thread ended by an error\n");
  }
}

}  // namespace ludorax
