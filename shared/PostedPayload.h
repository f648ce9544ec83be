// Hands a heap payload to a window with PostMessageW (the payload rides in lParam).
// PostThreadPayload does the same for a thread's message queue.
// Once posted it belongs to the receiving window, which takes it back with
// TakePostedPayload and so frees it; a payload that cannot be posted is freed here.
// The receiver gets only pointers that this process posted with the same type: a message
// from another process, or a stale one, could carry any number.
#pragma once

#include <windows.h>

#include <memory>
#include <typeindex>
#include <typeinfo>

namespace ludorax {

namespace posted_payload_detail {
void Register(const void* payload, std::type_index type);
bool Unregister(const void* payload, std::type_index type);

// Posts the message with the payload's address already in wParam or lParam.
template <typename T>
bool Post(HWND window, UINT message, std::unique_ptr<T>& payload, WPARAM wParam, LPARAM lParam) {
  const void* key = payload.get();
  Register(key, typeid(T));
  if (!::PostMessageW(window, message, wParam, lParam)) {
    Unregister(key, typeid(T));
    return false;  // `payload` frees it
  }
  payload.release();  // the window owns it now
  return true;
}
}  // namespace posted_payload_detail

template <typename T>
bool PostPayload(HWND window, UINT message, WPARAM wParam, std::unique_ptr<T> payload) {
  const auto lParam = reinterpret_cast<LPARAM>(payload.get());
  return posted_payload_detail::Post(window, message, payload, wParam, lParam);
}

// The same for message formats that carry the payload in wParam (lParam as given); the
// receiver takes it with TakePostedPayload<T>(LPARAM(wParam)).
template <typename T>
bool PostPayloadInWParam(HWND window, UINT message, std::unique_ptr<T> payload, LPARAM lParam = 0) {
  const auto wParam = reinterpret_cast<WPARAM>(payload.get());
  return posted_payload_detail::Post(window, message, payload, wParam, lParam);
}

// The same hand-over to a thread's queue (PostThreadMessageW); the thread takes it back
// with TakePostedPayload.
template <typename T>
bool PostThreadPayload(DWORD threadId, UINT message, std::unique_ptr<T> payload) {
  const void* key = payload.get();
  posted_payload_detail::Register(key, typeid(T));
  LPARAM value = reinterpret_cast<LPARAM>(payload.get());
  if (!::PostThreadMessageW(threadId, message, static_cast<WPARAM>(value), value)) {
    posted_payload_detail::Unregister(key, typeid(T));
    return false;
  }
  payload.release();
  return true;
}

// The payload of a message posted by PostPayload, or null when lParam is not one.
template <typename T>
std::unique_ptr<T> TakePostedPayload(LPARAM lParam) {
  using Pointer = typename std::unique_ptr<T>::pointer;
  auto payload = reinterpret_cast<Pointer>(lParam);
  if (!payload || !posted_payload_detail::Unregister(payload, typeid(T))) return nullptr;
  return std::unique_ptr<T>(payload);
}

}  // namespace ludorax
