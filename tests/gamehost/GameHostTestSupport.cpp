#include "tests/gamehost/GameHostTestSupport.h"

#include "outside/ipc/IpcApi.h"
#include "shared/PDUHead.h"
#include "shared/PostedPayload.h"
#include "shared/SyncConstants.h"

namespace gamehost_test {

void PumpMessages(DWORD waitMs) {
  PumpUntil([] { return false; }, waitMs);
}

bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs) {
  const DWORD start = ::GetTickCount();
  for (;;) {
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) continue;  // the host's loop would end here; the test goes on
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    }
    if (done()) return true;
    const DWORD elapsed = ::GetTickCount() - start;
    if (elapsed >= timeoutMs) return false;
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, std::min<DWORD>(10, timeoutMs - elapsed), QS_ALLINPUT);
  }
}

MainWindowStandIn::MainWindowStandIn() {
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = ::DefWindowProcW;
  windowClass.hInstance = ::GetModuleHandleW(nullptr);
  windowClass.lpszClassName = L"LudoraxGameHostTestMain";
  ::RegisterClassW(&windowClass);
  hwnd_ = ::CreateWindowExW(0, windowClass.lpszClassName, L"main", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 20, 20, 640,
                            480, nullptr, nullptr, windowClass.hInstance, nullptr);
  PumpMessages(0);
}

MainWindowStandIn::~MainWindowStandIn() { Destroy(); }

void MainWindowStandIn::Destroy() {
  if (hwnd_ && ::IsWindow(hwnd_)) ::DestroyWindow(hwnd_);
  hwnd_ = nullptr;
}

MainChannel::MainChannel() { channel_.Init(ludorax::kMainProgramChannel); }

MainChannel::~MainChannel() { channel_.Close(); }

void MainChannel::OnMessage(int command, const char* body, int length) {
  std::lock_guard guard(lock_);
  inbox_.push_back({command, std::string(body, size_t(length))});
}

std::optional<ChannelMessage> MainChannel::Next(DWORD timeoutMs) {
  std::optional<ChannelMessage> next;
  PumpUntil(
      [&] {
        std::lock_guard guard(lock_);
        if (inbox_.empty()) return false;
        next = inbox_.front();
        inbox_.pop_front();
        return true;
      },
      timeoutMs);
  return next;
}

bool MainChannel::Quiet(DWORD waitMs) {
  PumpMessages(waitMs);
  std::lock_guard guard(lock_);
  return inbox_.empty();
}

bool MainChannel::Send(int channel, int command, const char* body) {
  const std::optional<std::string> message = ludorax::EncodeRequest(command, body);
  return message && IpcSend(channel, message->data(), int(message->size()));
}

SyncReceiver::SyncReceiver() {
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = &SyncReceiver::Proc;
  windowClass.hInstance = ::GetModuleHandleW(nullptr);
  windowClass.lpszClassName = L"LudoraxGameHostTestSync";
  ::RegisterClassW(&windowClass);
  hwnd_ = ::CreateWindowExW(0, windowClass.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                            windowClass.hInstance, nullptr);
  ::SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

SyncReceiver::~SyncReceiver() { ::DestroyWindow(hwnd_); }

std::optional<ChannelMessage> SyncReceiver::Next(DWORD timeoutMs) {
  PumpUntil([&] { return !inbox_.empty(); }, timeoutMs);
  if (inbox_.empty()) return std::nullopt;
  ChannelMessage next = inbox_.front();
  inbox_.pop_front();
  return next;
}

LRESULT CALLBACK SyncReceiver::Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<SyncReceiver*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
  if (message == ludorax::WM_SYNC_RECV && self) {
    auto body = ludorax::TakePostedPayload<char[]>(lParam);
    self->inbox_.push_back(ChannelMessage{int(wParam), body ? body.get() : "<not ours>"});
    return 0;
  }
  return ::DefWindowProcW(window, message, wParam, lParam);
}

std::wstring LaunchLine(HWND parent, int tabId, const wchar_t* extra) {
  return L" h=" + std::to_wstring(int(reinterpret_cast<INT_PTR>(parent))) + L"&tid=" + std::to_wstring(tabId) +
         L"&p=0" + extra;
}

}  // namespace gamehost_test
