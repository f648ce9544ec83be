#include "shell/UiThreadCalls.h"

#include <algorithm>
#include <utility>

#include "shared/DebugTrace.h"
#include "shell/DownloadFacadeConstants.h"

namespace ludorax {

struct UiThreadCalls::Call {
  enum class State { kWaiting, kRunning, kEnded, kDropped };
  explicit Call(const std::function<void()>& work) : work(work) {}
  const std::function<void()>& work;  // the caller's, alive while it waits
  State state = State::kWaiting;
};

UiThreadCalls::~UiThreadCalls() { Close(); }

bool UiThreadCalls::Open() {
  const HINSTANCE module = ::GetModuleHandleW(nullptr);
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = &UiThreadCalls::WindowProc;
  windowClass.hInstance = module;
  windowClass.lpszClassName = kUiThreadCallsClass;
  if (!::RegisterClassW(&windowClass) && ::GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return false;
  HWND window = ::CreateWindowExW(0, kUiThreadCallsClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, module, nullptr);
  if (!window) return false;
  ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  std::lock_guard guard(lock_);
  window_ = window;
  owner_ = ::GetCurrentThreadId();
  return true;
}

void UiThreadCalls::Close() {
  HWND window = nullptr;
  {
    std::lock_guard guard(lock_);
    window = std::exchange(window_, nullptr);
    for (const auto& call : waiting_) call->state = Call::State::kDropped;
    waiting_.clear();
  }
  callEnded_.notify_all();
  if (window) ::DestroyWindow(window);
}

bool UiThreadCalls::Run(const std::function<void()>& work, std::stop_token stop) {
  const DWORD owner = owner_;
  if (owner == ::GetCurrentThreadId()) {
    {
      std::lock_guard guard(lock_);
      if (!window_) return false;  // closed: what it served is gone
    }
    work();
    return true;
  }
  auto call = std::make_shared<Call>(work);
  std::unique_lock lock(lock_);
  if (!window_ || owner == 0) return false;
  waiting_.push_back(call);
  // A sent message: the owner handles it also while it waits for sent messages only.
  if (!::SendNotifyMessageW(window_, kRunWaitingCallsMessage, 0, 0)) {
    waiting_.erase(std::find(waiting_.begin(), waiting_.end(), call));
    return false;
  }
  callEnded_.wait(lock, stop, [&] { return call->state == Call::State::kEnded || call->state == Call::State::kDropped; });
  if (call->state == Call::State::kRunning) {
    // The owner has it in hand and ends it without waiting for anyone.
    callEnded_.wait(lock, [&] { return call->state == Call::State::kEnded; });
  }
  if (call->state == Call::State::kWaiting) {
    call->state = Call::State::kDropped;
    waiting_.erase(std::find(waiting_.begin(), waiting_.end(), call));
  }
  return call->state == Call::State::kEnded;
}

void UiThreadCalls::RunWaitingCalls() {
  for (;;) {
    std::shared_ptr<Call> call;
    {
      std::lock_guard guard(lock_);
      if (waiting_.empty()) return;
      call = waiting_.front();
      waiting_.pop_front();
      call->state = Call::State::kRunning;
    }
    try {
      call->work();
    } catch (...) {
      TraceDebug(L"UiThreadCalls: a carried call failed\n");  // its caller still gets its answer
    }
    {
      std::lock_guard guard(lock_);
      call->state = Call::State::kEnded;
    }
    callEnded_.notify_all();
  }
}

LRESULT CALLBACK UiThreadCalls::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kRunWaitingCallsMessage) {
    if (auto* calls = reinterpret_cast<UiThreadCalls*>(::GetWindowLongPtrW(window, GWLP_USERDATA))) {
      calls->RunWaitingCalls();
    }
    return 0;
  }
  return ::DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace ludorax
