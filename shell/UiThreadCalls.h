// Brings calls of other threads onto the thread that owns an object (the UI thread), one
// at a time, through a message-only window of that thread. The caller waits until its call
// has run; it gives up when its stop is requested before the owner took the call, and every
// waiting call fails once the owner closes. The owner handles the calls as sent messages,
// so a UI thread that is joining the caller's thread while it pumps sent messages
// (CSimpleThread::Join) still runs them, and one that does not pump gets no deadlock either
// as long as it requests the caller's stop before it joins.
#pragma once

#include <windows.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <stop_token>

namespace ludorax {

class UiThreadCalls {
 public:
  UiThreadCalls() = default;
  // Closes; on the owner thread only.
  ~UiThreadCalls();
  UiThreadCalls(const UiThreadCalls&) = delete;
  UiThreadCalls& operator=(const UiThreadCalls&) = delete;

  // Makes the calling thread the owner; false when its window cannot be made.
  bool Open();
  // On the owner thread: the waiting calls fail and later ones fail at once.
  void Close();

  // Runs `work` on the owner thread and waits for it; on the owner thread it runs at once.
  // False when it did not run: not open, closed meanwhile, or `stop` requested first.
  bool Run(const std::function<void()>& work, std::stop_token stop = {});

 private:
  struct Call;
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void RunWaitingCalls();

  std::atomic<DWORD> owner_{0};
  std::mutex lock_;  // guards everything below
  std::condition_variable_any callEnded_;
  std::deque<std::shared_ptr<Call>> waiting_;
  HWND window_ = nullptr;
};

}  // namespace ludorax
