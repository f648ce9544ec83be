#include "shared/SyncMgr.h"

#include <cstring>
#include <mutex>

#include "outside/ipc/IpcApi.h"
#include "shared/DebugTrace.h"
#include "shared/PDUHead.h"
#include "shared/PostedPayload.h"
#include "shared/SyncConstants.h"

namespace ludorax {

namespace {
std::mutex g_syncMgrInstanceLock;
std::unique_ptr<CSyncMgr> g_syncMgrInstance;
}  // namespace

CSyncMgr* CSyncMgr::GetInstance() {
  std::lock_guard guard(g_syncMgrInstanceLock);
  if (!g_syncMgrInstance) g_syncMgrInstance.reset(new CSyncMgr());
  return g_syncMgrInstance.get();
}

void CSyncMgr::Destroy() {
  std::unique_ptr<CSyncMgr> gone;
  {
    std::lock_guard guard(g_syncMgrInstanceLock);
    gone = std::move(g_syncMgrInstance);
  }
}

CSyncMgr::~CSyncMgr() {
  if (client_) client_->Close();
}

void CSyncMgr::Start(int channel) {
  if (!client_) client_ = std::make_unique<CSyncDll>(static_cast<IMsgProcess&>(*this));
  client_->Init(channel);
}

void CSyncMgr::Init(HWND notifyWindow) {
  notifyWindow_ = notifyWindow;
  Start(kMainProgramChannel);
}

void CSyncMgr::Init(int channel) {
  notifyWindow_ = nullptr;
  Start(channel);
}

void CSyncMgr::Send(int destination, int command, const char* body) {
  if (!client_) return;
  std::optional<std::string> message = EncodeRequest(command, body);
  if (!message) {
    TraceDebug(L"Send from=%d\ncommand %d refused: longer than the send buffer\n", destination, command);
    return;
  }
  // The header alone: bodies may carry page addresses and are never traced.
  size_t headerLength = message->size() - (body ? std::strlen(body) : 0);
  TraceDebug(L"Send from=%d\n%hs\n", destination, message->substr(0, headerLength).c_str());
  IpcSend(destination, message->data(), int(message->size()));
}

void CSyncMgr::Send(int command, const char* body) { Send(kMainProgramChannel, command, body); }

void CSyncMgr::OnMessage(int command, const char* body, int length) {
  HWND window = notifyWindow_;
  if (window && ::IsWindow(window)) {
    auto copy = std::make_unique<char[]>(size_t(length) + 1);
    std::memcpy(copy.get(), body, size_t(length));
    PostPayload(window, WM_SYNC_RECV, WPARAM(command), std::move(copy));
  }
  if (IMsgProcess* listener = listener_) listener->OnMessage(command, body, length);
}

}  // namespace ludorax
