#include "shared/SyncDll.h"

#include <windows.h>

#include <algorithm>
#include <memory>
#include <new>
#include <system_error>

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
  try {
    thread_ = std::thread(&CSyncDll::ReceiveLoop, this);
  } catch (const std::system_error&) {
    stop_ = true;
    if (open_.exchange(false)) IpcClose(channel_);
    TraceDebug(L"CSyncDll: no receive thread for channel %d\n", channel_);
  }
}

void CSyncDll::Reopen() {
  if (open_) {
    TraceDebug(L"Close from=%d\n", channel_);
    IpcClose(channel_);
  }
  TraceDebug(L"Init from=%d\n", channel_);
  if (!IpcOpen(channel_)) {
    TraceDebug(L"CSyncDll: channel %d is held by another process; nothing will arrive\n", channel_);
  }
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
  std::unique_ptr<char[]> buffer(new (std::nothrow) char[ipc::kIpcReceiveBufferSize]);
  if (!buffer) {
    TraceDebug(L"CSyncDll: no memory for the receive buffer\n");
    return;
  }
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
    try {
      TraceDebug(L"recv = %hs\n", TraceablePDUHead(buffer.get(), length).c_str());
      DeliverPDUBlock(buffer.get(), length, sink_);
    } catch (...) {
      // A listener that throws loses this block, not the channel.
      TraceDebug(L"CSyncDll: a message handler failed\n");
    }
  }
}

}  // namespace ludorax
