// A message-only window of the test thread that writes down the application messages
// (WM_APP and above) posted to it. When asked, it takes each one's lParam back as a heap
// wide text posted by this process, as the main window takes a downloaded file's path.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "shared/PostedPayload.h"

namespace ludorax::testing {

class PostedTextReceiver {
 public:
  struct Received {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool taken;  // lParam was a payload of this process, now freed
    std::wstring text;
  };

  explicit PostedTextReceiver(bool takesTexts) : takesTexts_(takesTexts) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = &PostedTextReceiver::Proc;
    windowClass.hInstance = ::GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"LudoraxPostedTextReceiver";
    ::RegisterClassW(&windowClass);
    hwnd_ = ::CreateWindowExW(0, windowClass.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                              windowClass.hInstance, nullptr);
    ::SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  }
  ~PostedTextReceiver() { ::DestroyWindow(hwnd_); }
  PostedTextReceiver(const PostedTextReceiver&) = delete;
  PostedTextReceiver& operator=(const PostedTextReceiver&) = delete;

  HWND Handle() const { return hwnd_; }
  // What came as `message`, in order.
  std::vector<Received> Of(UINT message) const {
    std::vector<Received> found;
    for (const Received& got : received)
      if (got.message == message) found.push_back(got);
    return found;
  }

  std::vector<Received> received;

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<PostedTextReceiver*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!self || message < WM_APP) return ::DefWindowProcW(hwnd, message, wParam, lParam);
    Received got{message, wParam, lParam, false, {}};
    if (self->takesTexts_) {
      if (std::unique_ptr<wchar_t[]> text = TakePostedPayload<wchar_t[]>(lParam)) {
        got.taken = true;
        got.text = text.get();
      }
    }
    self->received.push_back(got);
    return 0;
  }

  bool takesTexts_;
  HWND hwnd_ = nullptr;
};

}  // namespace ludorax::testing
