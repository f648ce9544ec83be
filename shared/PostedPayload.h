// The one way to hand a heap object to a window by PostMessageW: the receiver owns it and
// takes it back with TakePostedPayload. Only pointers that this process posted and that
// nobody has taken yet come back, so a forged or replayed message from another process
// carries nothing, and a payload is never freed twice.
#pragma once

#include <windows.h>

#include <memory>
#include <mutex>
#include <unordered_set>

namespace ludorax {

namespace detail {
template <typename T>
struct PostedPayloads {
  std::mutex mutex;
  std::unordered_set<const T*> pending;

  static PostedPayloads& Instance() {
    static PostedPayloads instance;
    return instance;
  }
};
}  // namespace detail

// Posts `message` with the payload's address in wParam and `lParam`. The receiver frees
// the payload; when the post fails it is freed here and false is returned.
template <typename T>
bool PostPayload(HWND window, UINT message, std::unique_ptr<T> payload, LPARAM lParam = 0) {
  if (!payload) return false;
  auto& posted = detail::PostedPayloads<T>::Instance();
  {
    std::lock_guard<std::mutex> lock(posted.mutex);
    posted.pending.insert(payload.get());
  }
  if (::PostMessageW(window, message, reinterpret_cast<WPARAM>(payload.get()), lParam)) {
    payload.release();  // now the receiver's
    return true;
  }
  std::lock_guard<std::mutex> lock(posted.mutex);
  posted.pending.erase(payload.get());
  return false;
}

// The receiver's side: the payload posted with this wParam, or null when it is not one.
template <typename T>
std::unique_ptr<T> TakePostedPayload(WPARAM wParam) {
  T* candidate = reinterpret_cast<T*>(wParam);
  auto& posted = detail::PostedPayloads<T>::Instance();
  std::lock_guard<std::mutex> lock(posted.mutex);
  if (!candidate || posted.pending.erase(candidate) == 0) return nullptr;
  return std::unique_ptr<T>(candidate);
}

}  // namespace ludorax
